/*
 * Decodes texture-pack payloads ahead of an uploader on worker threads, through a fixed pool of
 * pixel buffers. Workers claim wanted jobs in index order whenever a buffer is free, decode into
 * it and publish the result in that job's slot. take(k) waits for the slot and keeps its buffer
 * until the next take, which returns the buffer to the pool. With no workers, take decodes on the
 * calling thread into the pool's single buffer.
 */
#include "assets/payload_pipeline.h"

#include "assets/resource_stream.h"

namespace texture_pack {

namespace {

// new[] without an initialiser leaves the bytes alone: pages are only
// touched (and faulted in) as far as an image reaches.
std::unique_ptr<uint8_t[]> uninitialisedBytes(size_t count) { return std::unique_ptr<uint8_t[]>(new uint8_t[count]); }

// Room for the largest image and its mipmap chain (a third more, and the
// last levels of a strip of one texel's height).
constexpr size_t kBufferBytes = kPixelBytes / 3 * 4 + 64 * 1024;

// Enough buffers for every worker to hold one while the uploader holds
// another and one waits decoded.
int bufferCount(int workers) { return workers > 0 ? workers + 2 : 1; }

}  // namespace

PayloadPipeline::PayloadPipeline(const uint8_t* pack, size_t length, std::vector<PayloadJob> jobs, int workers)
    : pack_(pack), length_(length), jobs_(std::move(jobs)), slots_(jobs_.size()) {
    // Every pixel buffer is allocated before any worker starts, so claim only ever takes from a
    // filled pool.
    for (int i = 0; i < bufferCount(workers); ++i) {
        buffers_.push_back(uninitialisedBytes(kBufferBytes));
        freeBuffers_.push_back(buffers_.back().get());
    }
    // Only inline decoding needs this shared compressed buffer; each worker allocates its own in
    // work.
    if (workers <= 0) inlineCompressed_ = uninitialisedBytes(kCompressedBytes);
    for (int i = 0; i < workers; ++i) workers_.emplace_back(&PayloadPipeline::work, this);
}

PayloadPipeline::~PayloadPipeline() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a worker between its check in claim and its wait cannot miss it.
        // The notify then wakes every worker waiting for a buffer.
        stopping_ = true;
    }
    bufferFreed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

DecodedPayload PayloadPipeline::decode(size_t k, uint8_t* pixels, uint8_t* compressed) const {
    const PayloadJob& job = jobs_[k];
    ResourceStream stream;
    // Reads from the job's offset to the pack's end, so the offset must not exceed the pack's
    // length.
    stream.openBytes(pack_ + job.offset, length_ - job.offset);
    DecodedPayload payload;
    payload.pixels = pixels;
    payload.image = readPayload(stream, job.request, Buffers{pixels, kPixelBytes, compressed, kCompressedBytes});
    Image& image = payload.image;
    if (!image.ok()) return payload;
    if (job.request.widensToRgba && image.format != PixelFormat::Rgba) {
        expandLuminanceAlpha(pixels, image.width, image.height);
        image.format = PixelFormat::Rgba;
    }
    const int components = image.format == PixelFormat::Rgba ? 4 : 3;
    // The chain is built in the same buffer as the image, which is why each buffer has room for a
    // third more than kPixelBytes.
    if (job.mipmaps) payload.mipLevels = buildMipChain(pixels, kBufferBytes, image.width, image.height, components);
    return payload;
}

bool PayloadPipeline::claim(size_t* k, uint8_t** pixels) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        while (nextJob_ < jobs_.size() && !jobs_[nextJob_].wanted) ++nextJob_;
        // Stops once the destructor has begun or no wanted job is left; otherwise the only thing
        // to wait for is a free buffer.
        if (stopping_ || nextJob_ == jobs_.size()) return false;
        if (!freeBuffers_.empty()) break;
        bufferFreed_.wait(lock);
    }
    *k = nextJob_++;
    *pixels = freeBuffers_.back();
    freeBuffers_.pop_back();
    return true;
}

void PayloadPipeline::work() {
    Buffer compressed = uninitialisedBytes(kCompressedBytes);
    size_t k;
    uint8_t* pixels;
    while (claim(&k, &pixels)) {
        // Decoding runs outside the lock; only publishing the result takes it.
        DecodedPayload payload = decode(k, pixels, compressed.get());
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slots_[k].payload = payload;
            slots_[k].ready = true;
        }
        jobDone_.notify_all();
    }
}

void PayloadPipeline::releaseHeld() {
    if (held_ == nullptr) return;
    // Only take calls this, with mutex_ held.
    freeBuffers_.push_back(held_);
    held_ = nullptr;
    bufferFreed_.notify_one();
}

DecodedPayload PayloadPipeline::take(size_t k) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The buffer returned by the previous take goes back to the pool now, so a payload's pixels
    // stay valid only until the next take.
    releaseHeld();
    if (workers_.empty()) {
        held_ = freeBuffers_.back();
        freeBuffers_.pop_back();
        // Inline decoding runs under the lock, on the caller's thread.
        return decode(k, held_, inlineCompressed_.get());
    }
    // Workers claim only wanted jobs, so a slot becomes ready only when its job was wanted.
    jobDone_.wait(lock, [&] { return slots_[k].ready; });
    held_ = slots_[k].payload.pixels;
    return slots_[k].payload;
}

}  // namespace texture_pack

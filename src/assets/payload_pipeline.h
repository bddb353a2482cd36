// PayloadPipeline: decodes the texture pack's payloads on worker threads, in
// pack order, ahead of the thread that uploads them. Each job reads its
// payload through a cursor of its own over the pack bytes, so the workers
// share nothing but the queue. A small pool of pixel buffers, allocated once
// and never cleared (every reader overwrites what it hands out), keeps the
// workers a few images ahead and bounds the memory. With no workers, take()
// decodes on the caller's thread. No GL. Depends on the texture pack readers.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "assets/texture_pack.h"

namespace texture_pack {

// One pack entry's payload: where it starts, how to read it and whether
// it gets a mipmap chain. Jobs that are not wanted are passed over; their
// payloads are never read.
struct PayloadJob {
    bool wanted = false;
    size_t offset = 0;
    PayloadRequest request;
    bool mipmaps = false;
};

// A decoded payload: the image, already widened to RGBA when the request
// asks for it, and the buffer that holds its pixels. mipLevels counts the
// levels of the chain that follows level 0 in the buffer, level 0 included;
// 0 when none was built (no chain asked for, or one only GLU can make).
struct DecodedPayload {
    Image image;
    uint8_t* pixels = nullptr;
    int mipLevels = 0;
};

class PayloadPipeline {
public:
    // pack must stay alive and unchanged while the pipeline lives.
    PayloadPipeline(const uint8_t* pack, size_t length, std::vector<PayloadJob> jobs, int workers);
    ~PayloadPipeline();
    PayloadPipeline(const PayloadPipeline&) = delete;
    PayloadPipeline& operator=(const PayloadPipeline&) = delete;

    bool wanted(size_t k) const { return jobs_[k].wanted; }
    // Waits for wanted job k and returns it. Jobs must be taken in
    // increasing order; the pixels may be changed in place and stay valid
    // until the next take.
    DecodedPayload take(size_t k);

private:
    using Buffer = std::unique_ptr<uint8_t[]>;
    struct Slot {
        DecodedPayload payload;
        bool ready = false;
    };

    void work();
    // The next wanted job and a free buffer for it, or false when none is left.
    bool claim(size_t* k, uint8_t** pixels);
    DecodedPayload decode(size_t k, uint8_t* pixels, uint8_t* compressed) const;
    void releaseHeld();

    const uint8_t* pack_;
    size_t length_;
    std::vector<PayloadJob> jobs_;
    std::vector<Buffer> buffers_;
    Buffer inlineCompressed_;  // the caller's own, when there are no workers

    std::mutex mutex_;
    std::condition_variable bufferFreed_;
    std::condition_variable jobDone_;
    std::vector<uint8_t*> freeBuffers_;
    std::vector<Slot> slots_;
    size_t nextJob_ = 0;
    uint8_t* held_ = nullptr;  // the buffer of the job taken last
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace texture_pack

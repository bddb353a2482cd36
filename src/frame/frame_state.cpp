/*
 * Defines the one shared FrameState that every room reads and writes.
 */
#include "frame/frame_state.h"

FrameState frameState;

#pragma once

namespace platform {

// While one lives on a thread, work enqueued there on an idle actor (a serial executor on the global
// queue) runs at once on this thread instead of waking a pool thread, nested at most as deep as an
// in-place actor call. For a thread that hands out completions holding no locks and whose own next
// work may wait meanwhile, such as the network thread: an awaiting actor method, and the idle actors
// it returns to, go on there, one wake-up instead of one per actor.
class InPlaceResumption {
public:
    InPlaceResumption();
    ~InPlaceResumption();
    InPlaceResumption(const InPlaceResumption&) = delete;
    InPlaceResumption& operator=(const InPlaceResumption&) = delete;
};

}  // namespace platform

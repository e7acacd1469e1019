#pragma once

#include <string>

namespace mirevan {

// A playlist the background music can switch to; identity is the object itself.
class BackgroundMusicPlaylistControlling {
public:
    virtual ~BackgroundMusicPlaylistControlling() = default;
    virtual std::string name() const = 0;
};

}  // namespace mirevan

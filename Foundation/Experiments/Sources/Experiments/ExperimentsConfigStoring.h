#pragma once

#include <Experiments/ExperimentsConfig.h>

#include <optional>

namespace mirevan {

// Keeps one user's experiments configuration.
class ExperimentsConfigStoring {
public:
    virtual ~ExperimentsConfigStoring() = default;
    // Absent when nothing readable is stored.
    virtual std::optional<ExperimentsConfig> load() const = 0;
    // Throws when the configuration cannot be written.
    virtual void save(const ExperimentsConfig& config) = 0;
    virtual void remove() = 0;
};

}  // namespace mirevan

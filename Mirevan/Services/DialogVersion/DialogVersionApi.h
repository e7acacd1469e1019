#pragma once

#include <MirevanApi/MirevanApiRequest.h>
#include <string>
#include <vector>

namespace mirevan {

// The dialog versions the server offers, and the switch of the user's bot to one of them.
struct DialogVersionApi {
    struct VersionDTO {
        std::string id;
        std::string name;

        template <class Coder>
        void coding(Coder& c) {
            c("id", id);
            c("name", name);
        }
    };

    struct GetVersionsList final : MirevanApiRequest<std::vector<VersionDTO>> {
        std::string path() const override { return "dialog_version"; }
    };

    struct SetVersionBody {
        std::string dialogVersionId;

        template <class Coder>
        void coding(Coder& c) {
            c("dialog_version_id", dialogVersionId);
        }
    };

    struct SetVersion final : MirevanApiRequest<EmptyResponse> {
        std::string id;

        explicit SetVersion(std::string versionId) : id(std::move(versionId)) {}
        std::string path() const override { return "dialog_version"; }
        HttpMethod method() const override { return HttpMethod::patch(); }
        HttpBodyPtr body() const override { return makeApiJsonBody(SetVersionBody{id}); }
    };
};

}  // namespace mirevan

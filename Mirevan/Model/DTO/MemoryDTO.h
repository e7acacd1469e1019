#pragma once

#include <Core/Coding.h>
#include <Core/Date.h>

#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// A free-text fact about the user or the bot.
struct MemoryUnstructuredFactDTO {
    static constexpr std::string_view codingTypeName = "MemoryUnstructuredFactDTO";

    std::string id;
    std::string text;
    platform::Date creationTimestamp;
    bool read = false;
    bool isUserEdited = false;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("text", text);
        c("creation_timestamp", creationTimestamp);
        c("read", read);
        c("is_user_edited", isUserEdited);
    }
};

// The facts of one category.
struct MemoryStructuredFactDTO {
    static constexpr std::string_view codingTypeName = "MemoryStructuredFactDTO";

    std::string categoryId;
    std::optional<std::string> text;
    std::vector<std::string> repeatedText;
    platform::Date creationTimestamp;
    bool read = false;
    bool isUserEdited = false;
    std::string title;

    template <class Coder>
    void coding(Coder& c) {
        c("category_id", categoryId);
        c("text", text);
        c("repeated_text", repeatedText);
        c("creation_timestamp", creationTimestamp);
        c("read", read);
        c("is_user_edited", isUserEdited);
        c("title", title);
    }
};

// A person's photo and the part of it that frames the face.
struct MemoryPersonPhotoDTO {
    static constexpr std::string_view codingTypeName = "MemoryPersonPhotoDTO";

    // Relative to the photo's size.
    struct Frame {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;

        template <class Coder>
        void coding(Coder& c) {
            c("upper_left_x", x);
            c("upper_left_y", y);
            c("width", width);
            c("height", height);
        }
    };

    std::string photoURL;
    Frame relativeFrame;

    template <class Coder>
    void coding(Coder& c) {
        c("photo_url", photoURL);
        c("frame", relativeFrame);
    }
};

// A person or pet of the user's life.
struct MemoryPersonDTO {
    static constexpr std::string_view codingTypeName = "MemoryPersonDTO";

    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> relationId;
    std::optional<MemoryPersonPhotoDTO> photo;
    std::optional<platform::Date> creationTimestamp;
    bool read = false;
    bool isUserEdited = false;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("name", name);
        c("relation_id", relationId);
        c("photo", photo);
        c("creation_timestamp", creationTimestamp);
        c("read", read);
        c("is_user_edited", isUserEdited);
    }
};

// One relation a person can have to the user.
struct MemoryPersonRelationDTO {
    static constexpr std::string_view codingTypeName = "MemoryPersonRelationDTO";

    std::string id;
    std::string name;
    std::string category;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("name", name);
        c("category", category);
    }
};

// A category of structured facts.
struct MemoryFactCategoryDTO {
    static constexpr std::string_view codingTypeName = "MemoryFactCategoryDTO";

    std::string id;
    std::string nature;
    std::string name;
    std::string aboutCategory;
    std::string categoryType;
    std::vector<std::string> enumValues;
    std::string iconURL;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
        c("nature", nature);
        c("name", name);
        c("about_category", aboutCategory);
        c("category_type", categoryType);
        c("enum_values", enumValues);
        c("icon_url", iconURL);
    }
};

// The answer of the memory request: one bad fact fails the whole answer.
struct MemoryDTO {
    static constexpr std::string_view codingTypeName = "MemoryDTO";

    std::vector<MemoryUnstructuredFactDTO> customerUnstructuredFacts;
    std::vector<MemoryUnstructuredFactDTO> robotUnstructuredFacts;
    std::vector<MemoryStructuredFactDTO> customerStructuredFacts;
    std::vector<MemoryStructuredFactDTO> robotStructuredFacts;
    std::vector<MemoryPersonDTO> persons;

    template <class Coder>
    void coding(Coder& c) {
        c("customer_unstructured_facts", customerUnstructuredFacts);
        c("robot_unstructured_facts", robotUnstructuredFacts);
        c("customer_structured_facts", customerStructuredFacts);
        c("robot_structured_facts", robotStructuredFacts);
        c("persons", persons);
    }
};

}  // namespace mirevan

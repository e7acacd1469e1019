#pragma once

#include <Mirevan/Model/DTO/MemoryDTO.h>

#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// The request bodies of the memory requests. Written only.
struct MemoryAPI {
    struct Person {
        struct RequestDTO {
            static constexpr std::string_view codingTypeName = "RequestDTO";

            std::string name;
            std::string relationId;
            std::optional<MemoryPersonPhotoDTO> photo;

            template <class Coder>
            void coding(Coder& c) {
                c("name", name);
                c("relation_id", relationId);
                c("photo", photo);
            }
        };
        struct Create {
            using RequestDTO = Person::RequestDTO;
        };
        struct Update {
            using RequestDTO = Person::RequestDTO;
        };
    };

    struct StructuredFact {
        struct Create {
            struct RequestDTO {
                static constexpr std::string_view codingTypeName = "RequestDTO";

                std::string categoryId;
                std::optional<std::string> text;
                std::vector<std::string> repeatedText;

                template <class Coder>
                void coding(Coder& c) {
                    c("category_id", categoryId);
                    c("text", text);
                    c("repeated_text", repeatedText);
                }
            };
        };
        struct Update {
            struct RequestDTO {
                static constexpr std::string_view codingTypeName = "RequestDTO";

                std::optional<std::string> text;
                std::vector<std::string> repeatedText;

                template <class Coder>
                void coding(Coder& c) {
                    c("text", text);
                    c("repeated_text", repeatedText);
                }
            };
        };
    };

    struct UnstructuredFact {
        struct RequestDTO {
            static constexpr std::string_view codingTypeName = "RequestDTO";

            std::string text;

            template <class Coder>
            void coding(Coder& c) {
                c("text", text);
            }
        };
        struct Create {
            using RequestDTO = UnstructuredFact::RequestDTO;
        };
        struct Update {
            using RequestDTO = UnstructuredFact::RequestDTO;
        };
    };

    struct Common {
        struct MarkRead {
            // Every list is written, empty ones too.
            struct RequestDTO {
                static constexpr std::string_view codingTypeName = "RequestDTO";

                std::vector<std::string> robotUnstructuredFactIds;
                std::vector<std::string> robotStructuredFactCategoryIds;
                std::vector<std::string> customerUnstructuredFactIds;
                std::vector<std::string> customerStructuredFactCategoryIds;
                std::vector<std::string> personIds;

                template <class Coder>
                void coding(Coder& c) {
                    c("robot_unstructured_fact_ids", robotUnstructuredFactIds);
                    c("robot_structured_fact_category_ids", robotStructuredFactCategoryIds);
                    c("customer_unstructured_fact_ids", customerUnstructuredFactIds);
                    c("customer_structured_fact_category_ids", customerStructuredFactCategoryIds);
                    c("person_ids", personIds);
                }
            };
        };
    };
};

}  // namespace mirevan

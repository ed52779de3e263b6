/*
 * Parses JSON in two passes over the same text. The first feeds a SAX handler that keeps only a
 * depth counter and stops the parser at the limit; the second builds the value, and runs only if
 * the first succeeded.
 */
#include "engine/core/json_read.h"

namespace engine {

namespace {

// Counts nesting while the parser runs; stops it at the first level too many.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    // Returning false ends the parse with tooDeep_ still unset, which is how JsonWithinDepth tells
    // bad syntax from excess depth.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool tooDeep() const { return tooDeep_; }

private:
    // With maxDepth 2, "[[1]]" reaches depth 2 and passes, while the third bracket of "[[[" makes
    // it 3 and stops the parser.
    bool Enter() {
        if (++depth_ > maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }
    // Stepping back down keeps siblings from adding up: "[[],[]]" never goes beyond 2.
    bool Leave() {
        --depth_;
        return true;
    }

    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

bool JsonWithinDepth(std::string_view text, int maxDepth, std::string* error) {
    DepthCheck check(maxDepth);
    if (nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, /*strict=*/true)) return true;
    if (error)
        *error = check.tooDeep() ? "nested deeper than " + std::to_string(maxDepth) + " levels" : "not valid JSON";
    return false;
}

nlohmann::json ParseJson(std::string_view text, std::string* error, int maxDepth) {
    if (!JsonWithinDepth(text, maxDepth, error)) return nlohmann::json(nlohmann::json::value_t::discarded);
    // With exceptions off, a failed parse gives a discarded value instead of throwing.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() && error) *error = "not valid JSON";
    return j;
}

}  // namespace engine

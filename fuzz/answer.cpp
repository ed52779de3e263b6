// A deciphered reward-server answer: the envelope, then its data read as
// every answer type. Malformed answers throw MMOJsonError, nothing else.
#include "fuzz/fuzz_common.h"
#include "reward/mmo_api_types.h"

using namespace reward;

namespace {

template <class U>
void ReadAs(const nlohmann::json& data) {
    try {
        (void)ReadRespondData<U>(data);
    } catch (const MMOJsonError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    MMOAnswerEnvelope envelope;
    try {
        envelope = ReadAnswerEnvelope(fuzz::Text(data, size));
    } catch (const MMOJsonError&) {
        return 0;
    }
    ReadAs<MMORespondLogin>(envelope.data);
    ReadAs<MMORespondInvitedUser>(envelope.data);
    ReadAs<MMORespondInviteProgress>(envelope.data);
    ReadAs<MMORespondQueryRank>(envelope.data);
    ReadAs<std::string>(envelope.data);
    return 0;
}

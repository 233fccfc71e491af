#include "AreaServices.h"

#include "session/TFSDM.h"
#include "forms/TranslationStore.h"
#include "security/Rights.h"

namespace AreaServices {

void install(TFSDM &sdm)
{
    // messages pass through the translation store
    TranslationStore::install(sdm.services());
    // a user goes with its rights rows, after the question
    sdm.tUser.BeforeDelete = [&sdm](TDDSet &ds) {
        Rights(sdm.services())
            .prepareUserDelete(ds.fieldByName(QStringLiteral("KODU"))->asString());
    };
}

} // namespace AreaServices

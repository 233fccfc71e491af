/*
 * Registers the rate windows with the form registry and sets the old-lira converter. The "TCMBKur"
 * entry holds the session through a QPointer and returns 0 once it is gone; otherwise it applies
 * TFKurGir2's reader hook, just as readCentralBank does.
 */
#include "rates/ui/RateForms.h"

#include "rates/ui/TFKurGir2.h"
#include "rates/ui/TFTCMBKur.h"
#include "rates/ui/TFTLYTL.h"
#include "session/TFSDM.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/TFStdAdo.h"

#include <QPointer>

namespace RateForms {

void install(TFSDM &sdm)
{
    TFKurGir2::install(sdm);
    FormRegistry::add(QStringLiteral("TCMBKur"), [s = QPointer<TFSDM>(&sdm)](const FormRegistry::Request &) {
        if (!s)
            return FormRegistry::Result(0);
        TFTCMBKur reader(*s);
        if (TFKurGir2::onReaderCreated())
            TFKurGir2::onReaderCreated()(reader);
        return FormRegistry::Result(reader.exec());
    });
    TFStdAdo::oldLiraConverter() = [] {
        TFTLYTL window;
        window.exec();
    };
}

} // namespace RateForms

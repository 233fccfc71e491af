#pragma once

class TFSDM;

// What the areas above the central data module add to it at start-up: the message translation
// of the translation store (CoreServices::translate) and the rights check before the user data
// set deletes a user. The module itself sees only core; the program and the test fixture call
// this right after making it.
namespace AreaServices {

void install(TFSDM &sdm);

} // namespace AreaServices

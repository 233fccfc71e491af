#pragma once

class ProgramContext;
class SettingsStore;
class ConnectionSettings;
class TMorvaniDB;
class UiSeam;

// The settings the central data module reads while it is created, applied to the program
// context in the order of the start-up steps.
namespace StartupSettings {

// Excel colours, list output kind, menu file rule, bold rows; the user menu file.
void readViewSettings(ProgramContext &context, SettingsStore &settings);
// Local and main currency; the local currency row in DOVIZ (failures are swallowed).
void readCurrency(ProgramContext &context, SettingsStore &settings, TMorvaniDB &db);
// Report folders and the per-user folder.
void makeFolders(ProgramContext &context);
// Report title, SQL filter text, no-rights message, cache, list limit and the switches.
void readSessionSettings(ProgramContext &context, SettingsStore &settings, ConnectionSettings &connection);
// Slow-statement log and grid text weight.
void readLogSettings(ProgramContext &context, SettingsStore &settings);

} // namespace StartupSettings

#pragma once

#include <QString>

#include <functional>

// Windows of other areas by name. The main window and the front-desk windows open members,
// sales, the agenda, reports... through names, so that a command is enabled exactly when the
// area that owns its window has registered it at start-up (an area that has not landed leaves
// its commands visible and disabled, never a placeholder window).
//
//   FormRegistry::add("UyeKart", [](const FormRegistry::Request &r) { ... return shown; });
//   FormRegistry::open("UyeKart", {FormRegistry::EditRecord, true, "UYEID=012"});
class FormRegistry
{
public:
    enum Mode { NewRecord = -1, List = 0, EditRecord = 1 };
    struct Request {
        int mode = List;
        bool modal = false;
        QString filter;    // a condition on the window's table ("" for none)
        QString argument;  // anything else the window takes (a card number...)
    };
    // Returns the opener's result (FormOpener::NotShown when it was not shown).
    using Opener = std::function<int(const Request &)>;

    static void add(const QString &name, const Opener &opener);
    static void remove(const QString &name);
    static bool has(const QString &name);
    // Opens a registered window; NotShown (0) when the name is not registered.
    static int open(const QString &name, const Request &request);
    static int open(const QString &name) { return open(name, Request()); }
};

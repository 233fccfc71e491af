#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// Windows of other areas by name. The main window and the front-desk windows open members,
// sales, the agenda, reports... through names, so that a command is enabled exactly when the
// area that owns its window has registered it at start-up (an area that has not landed leaves
// its commands visible and disabled, never a placeholder window).
//
//   FormRegistry::add("UyeKart", [](const FormRegistry::Request &r) { ... return shown; });
//   FormRegistry::open("UyeKart", {FormRegistry::EditRecord, true, "UYEID=012"});
//   const FormRegistry::Result r = FormRegistry::open("UyeSec", {FormRegistry::List, true});
//   if (r.code == FormOpener::Picked) memberId = r.value.toLongLong();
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
    // What an opening hands back: the opener's code (FormOpener::NotShown when the window was
    // not shown, Shown, a modal result, Picked) and the value the window gives its caller (a
    // picker: the picked row's key; invalid when there is none). An opener that has no value
    // returns just its code.
    struct Result {
        Result(int code = 0, const QVariant &value = {})
            : code(code)
            , value(value)
        {
        }
        int code;
        QVariant value;
    };
    using Opener = std::function<Result(const Request &)>;

    static void add(const QString &name, const Opener &opener);
    static void remove(const QString &name);
    static bool has(const QString &name);
    // Opens a registered window; code NotShown (0) when the name is not registered.
    static Result open(const QString &name, const Request &request);
    static Result open(const QString &name) { return open(name, Request()); }
};

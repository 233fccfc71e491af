#pragma once

#include "forms/ui/TFStdDev.h"

class TFSDM;

// Every visit recorded at the desk (UYEGELIS), open and closed, for browsing, filtering,
// exporting and printing through the standard list. The desk's own visitor list shows only the
// open visits; this window has no rules of its own beyond its columns: an open visit shows an
// empty exit time, a hotel guest's visit an empty member id with the guest id, stay number and
// room number filled.
class TFUyeGirisCikis : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFUyeGirisCikis(TFSDM &sdm, QWidget *parent = nullptr);

    // Registers the window under "UyeGirisCikis" (the main window's "Üye Giriş Çıkış
    // Listeleri"); mode, modal flag and filter as the request gives them.
    static void install(TFSDM &sdm);
};

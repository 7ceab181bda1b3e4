#pragma once

#include <QString>
#include <QVariantMap>

// What a print button asks for: a document by its template's name, the bill, record, unit or
// check-out id it prints, and values the window adds.
struct PrintRequest {
    QString document;
    int id = 0;
    QVariantMap named;
};

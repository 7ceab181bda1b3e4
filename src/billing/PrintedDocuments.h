#pragma once

#include "data/SqlStatement.h"
#include "framework/HtmlTemplate.h"
#include "framework/PrintableDocument.h"
#include "framework/Result.h"
#include "runtime/PrintRequest.h"

#include <QDateTime>
#include <QVariantMap>

#include <functional>

class Database;
class Settings;

// The printed documents: notices, receipts, the lease contract, vouchers and the check-out
// statement. Each is an HTML template in the data folder's report/ filled from one statement and a
// few named values.
namespace PrintedDocuments {

struct Document {
    QString name;  // the template's file name without ".html"
    QString title; // what the document is, for the preview and the PDF
    PrintableDocument::Paper paper;
    bool notice = false;      // a payment notice: the notice dialog may come first
    bool needsLetUnit = false; // printed for a let unit only
};

const QList<Document>& all();
const Document* find(const QString& name);

// The document's statement for a bill, record, unit or check-out id; issuer and issue time go in
// as columns kdr and kdrq where the document prints them.
SqlStatement statement(const QString& name, int id, const QString& issuer, const QDateTime& now);

using Request = PrintRequest;

// The notice text a document carries. Called once per document; askFirst is true for a payment notice
// when is_dy_tz is "1", where the office is asked for the notice before printing. Otherwise the one
// last typed is printed again.
using NoticeText = std::function<QString(bool askFirst)>;

// The common print procedure up to the document: the let-unit check, the statement's rows ("没有数据
// 打印" without any), the notice, the template from the data folder and the named values, issued by
// the operator named. The rendered HTML, or why there is none.
Result<QString> PrintTemplate(Database& db, const Settings& settings, const QString& dataFolder, const Request& request,
                              const QString& issuer, const NoticeText& notice);

// The named values every document may use: the footer, the notice text, the company, the issuer,
// the meter names (name_rs …) and the names of the six fixed fees (name_field1 …).
QVariantMap commonValues(const Settings& settings, const QString& issuer, const QString& notice);

inline const QString NoData = QStringLiteral("没有数据打印");
inline const QString NotLet = QStringLiteral("房号还没入住,不能打印");
inline const QString Footer = QStringLiteral("青禾鹿鸣庐系列产品 www.luminglu.cn");

} // namespace PrintedDocuments

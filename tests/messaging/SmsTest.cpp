/*
 * Tests SMS sending. SmsSender posts form bodies to a local ScriptedGateway, and SmsMessage builds
 * and GBK-encodes the body. The TfrmDx and TfrmDx1 windows send to marked bills and tenants, and
 * SmsNotices selects marked bills and records notices sent. ScriptedGateway answers each complete
 * request with the next step of its script, so a test sets each message's outcome in order.
 * Database rows are inserted directly, and results are checked through the result box, the
 * recorded request bodies and row counts.
 */
#include "TestDatabase.h"
#include "WindowTest.h"
#include "admin/EstateBuilder.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "framework/TextCodec.h"
#include "messaging/SmsMessage.h"
#include "messaging/SmsNotices.h"
#include "messaging/SmsSender.h"
#include "messaging/ui/TfrmDx.h"
#include "runtime/ModuleCodes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {
// A gateway on 127.0.0.1 that answers the requests in turn as told: an answer text, "hang" (never
// answers), "close" (drops the connection), "drip" (a success one byte every 100 ms, never done) or
// "flood" (a success followed by spaces as fast as they are taken).
class ScriptedGateway : public QObject {
public:
    // Listens on a free loopback port and routes each accepted socket's readyRead to read().
    explicit ScriptedGateway(QStringList script) : m_script(std::move(script))
    {
        m_server.listen(QHostAddress::LocalHost);
        // The loop drains every pending connection, since one newConnection signal can stand for
        // several.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }
    // The port chosen by listen(), for building the gateway URL.
    quint16 port() const { return m_server.serverPort(); }
    // Each complete request body, in order of arrival.
    QList<QByteArray> bodies;
    qint64 flooded = 0; // what "flood" managed to send

private:
    void read(QTcpSocket* socket)
    {
        // Data can arrive in pieces, so each socket keeps its own buffer until a whole request is
        // in.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        // Waits for the blank line that ends the headers.
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray headers = buffer.left(headerEnd).toLower();
        const int lengthAt = headers.indexOf("content-length:");
        // Reads Content-Length from the lowercased headers: 15 is the length of "content-length:",
        // and the value runs to the next CRLF. Without the header the body is taken as empty.
        const int length = lengthAt < 0 ? 0 : headers.mid(lengthAt + 15, headers.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toInt();
        // Waits for the full body. For example, with headers ending at 100 and a length of 20, 124
        // bytes are needed.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        bodies << buffer.mid(headerEnd + 4, length);
        buffer.clear();
        // An exhausted script answers "1000".
        const QString step = m_script.isEmpty() ? QStringLiteral("1000") : m_script.takeFirst();
        // "hang" keeps the request and writes nothing, so the client must time out on its own.
        if (step == QLatin1String("hang"))
            return;
        if (step == QLatin1String("close")) {
            socket->abort();
            return;
        }
        if (step == QLatin1String("drip")) {
            // Promises 1000 body bytes but sends 3, then one more every 100 ms, so the answer
            // never completes. The timer is a child of the socket and stops when it disconnects.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n100");
            auto* drops = new QTimer(socket);
            connect(drops, &QTimer::timeout, socket, [socket] { socket->write("0"); });
            connect(socket, &QTcpSocket::disconnected, drops, &QTimer::stop);
            drops->start(100);
            return;
        }
        if (step == QLatin1String("flood")) {
            // Declares a length far beyond any answer, then writes 1 MiB blocks of spaces whenever
            // less than 1 MiB is still queued, adding what was written to flooded.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4000000000\r\n\r\n1000");
            const auto more = [this, socket] {
                if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 20))
                    flooded += socket->write(QByteArray(1 << 20, ' '));
            };
            // Each bytesWritten tops the queue up again, so the flood keeps pace with what the
            // client takes.
            connect(socket, &QTcpSocket::bytesWritten, this, more);
            more();
            return;
        }
        // Any other step is sent back as the body with its exact length, and the server closes
        // after writing.
        const QByteArray body = step.toUtf8();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QStringList m_script;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
} // namespace

// A gateway that keeps an answer going a byte at a time, or sends more than any answer can be, fails
// that message within its time; the next message still goes.
TEST(SmsSenderTest, AnAnswerThatNeverEndsOrIsTooLongFailsItsMessageAndTheNextGoes)
{
    ScriptedGateway gateway({QStringLiteral("drip"), QStringLiteral("flood"), QStringLiteral("1000")});
    // 800 ms per message; the drip answer has to run into this limit, while the flood answer fails
    // for its length first.
    SmsSender sender(SmsSender::gatewayUrl(QStringLiteral("127.0.0.1"), QString::number(gateway.port())),
                     {QStringLiteral("E01"), QStringLiteral("office"), QStringLiteral("secret")}, std::chrono::milliseconds(800));
    // sent carries the message index, success flag and reason for each message; finished marks the
    // end of the run.
    QSignalSpy sent(&sender, &SmsSender::sent), done(&sender, &SmsSender::finished);
    sender.start({{QStringLiteral("13800000001"), QStringLiteral("a")},
                  {QStringLiteral("13800000002"), QStringLiteral("b")},
                  {QStringLiteral("13800000003"), QStringLiteral("c")}});
    // The whole run must end within 10 s even though the first answer never ends.
    ASSERT_TRUE(done.wait(10000));
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], (QVariantList{0, false, QStringLiteral("网关没有在限定时间内应答")}));
    EXPECT_EQ(sent[1], (QVariantList{1, false, QStringLiteral("网关的应答过长")}));
    EXPECT_EQ(sent[2].value(1), true);
    // The program stopped taking the flood once it was past any answer, not when the time was up
    // (on this machine about a gigabyte).
    EXPECT_LT(gateway.flooded, qint64(400) << 20);
}

namespace {
// The fields of a form body as a form decoder reads them: split at "&" and "=", "+" a space, %XX a
// byte, the bytes GBK.
QHash<QString, QString> formFields(const QByteArray& body)
{
    // A pair without '=' gets index -1: left(-1) yields the whole pair as name and mid(0) the
    // whole pair as value.
    QHash<QString, QString> fields;
    for (const QByteArray& pair : body.split('&')) {
        const int equals = pair.indexOf('=');
        // '+' becomes a space before percent-decoding, so an encoded %2B still decodes to a plus
        // sign.
        const auto decoded = [](QByteArray part) { return TextCodec::fromGbk(QByteArray::fromPercentEncoding(part.replace('+', ' '))); };
        fields.insert(decoded(pair.left(equals)), decoded(pair.mid(equals + 1)));
    }
    return fields;
}
} // namespace

// What the clerk typed reaches the gateway as typed, whatever characters it holds.
TEST(SmsSenderTest, AGatewayDecodesEveryFieldToWhatWasTyped)
{
    // Every field holds characters with a meaning in a form body (&, =, +, %, space, #), so any
    // missing escape would split or change a field.
    const SmsMessage::Account account{QStringLiteral("E&01=+"), QStringLiteral("办公室 #1"), QStringLiteral("p&w=+1%")};
    const QString phones = QStringLiteral("13800000001,13800000002");
    const QString message = QStringLiteral("A&B+C=D 张三你好 100% #3");
    ScriptedGateway gateway({QStringLiteral("1000")});
    SmsSender sender(SmsSender::gatewayUrl(QStringLiteral("127.0.0.1"), QString::number(gateway.port())), account);
    QSignalSpy done(&sender, &SmsSender::finished);
    sender.start({{phones, message}});
    ASSERT_TRUE(done.wait(10000));
    ASSERT_EQ(gateway.bodies.size(), 1);
    const QHash<QString, QString> fields = formFields(gateway.bodies.first());
    // Exactly eleven fields: an unescaped & or = in any value would add a field or cut one short.
    EXPECT_EQ(fields.size(), 11);
    EXPECT_EQ(fields.value(QStringLiteral("CorpID")), account.enterprise);
    EXPECT_EQ(fields.value(QStringLiteral("LoginName")), account.login);
    EXPECT_EQ(fields.value(QStringLiteral("Password")), account.password);
    EXPECT_EQ(fields.value(QStringLiteral("Mobs")), phones);
    EXPECT_EQ(fields.value(QStringLiteral("Msg")), message);
    EXPECT_EQ(fields.value(QStringLiteral("MsgFormat")), QStringLiteral("2"));
    // These five must be present and empty.
    for (const char* empty : {"MD5str", "MmsTitle", "MTLevel", "SubNumber", "LinkID"})
        EXPECT_TRUE(fields.contains(QString::fromLatin1(empty)) && fields.value(QString::fromLatin1(empty)).isEmpty()) << empty;
}

TEST(SmsMessageTest, TheNoticeIsEncodedByteByByteInGbk)
{
    const QString message = SmsMessage::notice(QStringLiteral("A101"), QStringLiteral("张三"), QStringLiteral("201212"),
                                               QStringLiteral("月份应缴费用"), QStringLiteral("350"), QStringLiteral("请缴纳"));
    // The notice starts with unit and name, the greeting, month, item text and amount in that
    // order; the rest after the amount is not checked.
    EXPECT_TRUE(message.startsWith(QStringLiteral("A101张三你好,201212月份应缴费用350元,")));
    // A space becomes %20, not '+', and each GBK byte is written as %XX in upper case.
    EXPECT_EQ(SmsMessage::encode(QStringLiteral("你 好")), QByteArray("%C4%E3%20%BA%C3"));
    // Of the characters tried, only letters and _-.~ pass unescaped.
    EXPECT_EQ(SmsMessage::encode(QStringLiteral("a&b+c=d!\"%#<>_-.~")), QByteArray("a%26b%2Bc%3Dd%21%22%25%23%3C%3E_-.~"));
    const QByteArray body = SmsMessage::requestBody({QStringLiteral("E01"), QStringLiteral("张"), QStringLiteral("pw")}, QStringLiteral("139"),
                                                    QStringLiteral("你"));
    // Field order and empty fields are fixed. LoginName and Msg are GBK-escaped, while ASCII
    // values pass as they are.
    EXPECT_EQ(body, QByteArray("CorpID=E01&LoginName=%D5%C5&Password=pw&MD5str=&MsgFormat=2&Mobs=139&MmsTitle=&Msg=%C4%E3&MTLevel=&"
                               "SubNumber=&LinkID="));
    // "1000" counts as success; "99" and an empty answer do not.
    EXPECT_TRUE(SmsMessage::succeeded("1000"));
    EXPECT_FALSE(SmsMessage::succeeded("99"));
    EXPECT_FALSE(SmsMessage::succeeded(""));
}

// Unpaid bills of A101 张三 (350.5), B202 without a phone, and C303, D404, E505, F606.
class SmsWindowTest : public WindowTest {
protected:
    // Fixes the clock, inserts six bills for month 201212 with ids 1 to 6 (the first owing 350.5,
    // the others 100), and makes SmsNotices the current module.
    void SetUp() override
    {
        WindowTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 6, 3), QTime(9, 0)));
        const char* const units[][3] = {{"A101", "张三", "13900000001"}, {"B202", "李四", "  "},       {"C303", "王五", "13900000003"},
                                        {"D404", "赵六", "13900000004"}, {"E505", "钱七", "13900000005"}, {"F606", "孙八", "13900000006"}};
        // The range-for with an initializer gives the ids 1 to 6 in table order.
        for (int id = 1; const auto& unit : units) {
            ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into cb (id, fw_code, glc, lxr, lxdh, thismonth, ysje, istrue, isover) values "
                                                        "(%1, '%2', '一号厂区', '%3', '%4', 201212, %5, true, false)")
                                             .arg(id)
                                             .arg(QString::fromUtf8(unit[0]), QString::fromUtf8(unit[1]), QString::fromUtf8(unit[2]))
                                             .arg(id == 1 ? QStringLiteral("350.5") : QStringLiteral("100"))));
            ++id;
        }
        ProgramValues::current().CurrentModuleCode = ModuleCode::SmsNotices;
    }
    void TearDown() override
    {
        Clock::reset();
        WindowTest::TearDown();
    }
    // Points the gateway settings at the scripted server; without them sending stops with
    // NoGateway.
    void useGateway(quint16 port)
    {
        dm->settings().set(QStringLiteral("sms_host"), QStringLiteral("127.0.0.1"));
        dm->settings().set(QStringLiteral("sms_port"), QString::number(port));
    }
    static void fillAccount(SmsWindow& window)
    {
        window.enterpriseBox()->setText(QStringLiteral("E01"));
        window.loginBox()->setText(QStringLiteral("office"));
        window.passwordBox()->setText(QStringLiteral("secret"));
    }
};

TEST_F(SmsWindowTest, EachMarkedBillIsSentInTurnAndOnlyTheGatewaysSuccessesAreRecorded)
{
    // One step per request in order. A101 gets "1000 ok", C303 "99", D404 an empty answer, E505
    // none, and F606 "1001". B202 is skipped for its blank phone, so five requests arrive.
    ScriptedGateway gateway({QStringLiteral("1000 ok"), QStringLiteral("99"), QStringLiteral(""), QStringLiteral("hang"), QStringLiteral("1001")});
    useGateway(gateway.port());
    TfrmDx window(*dm);
    // 500 ms per message keeps the unanswered E505 request short.
    window.setTimeout(std::chrono::milliseconds(500));
    window.show();
    fillAccount(window);
    window.findChild<QPushButton*>(QStringLiteral("markAll"))->click();
    QSignalSpy done(&window, &SmsWindow::sendingDone);
    window.sendButton()->click();
    // Sending is asynchronous: the click returns with the window still sending.
    EXPECT_TRUE(window.isSending());
    ASSERT_TRUE(done.wait(15000));

    // The box lists only skips and failures; A101 and F606 were counted as sent.
    EXPECT_EQ(window.resultBox()->toPlainText().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("房号：B202联系电话为空，不发送"), QStringLiteral("房号：C303发送失败！"), QStringLiteral("房号：D404发送失败！"),
                           QStringLiteral("房号：E505发送失败！")}));
    EXPECT_EQ(messages.last(), QStringLiteral("短信群发发送完毕！"));
    ASSERT_EQ(gateway.bodies.size(), 5);
    // The first body must hold A101's GBK-escaped notice, including the amount 350.5 as stored on
    // the bill.
    EXPECT_TRUE(gateway.bodies.first().contains("Msg=A101%D5%C5%C8%FD%C4%E3%BA%C3%2C201212")) << gateway.bodies.first().toStdString();
    EXPECT_TRUE(gateway.bodies.first().contains("350.5%D4%AA%2C"));
    // Each success adds one dx row and one to its bill's otherfy_dq, two of each in all, and fbr
    // is "system".
    EXPECT_EQ(count(QStringLiteral("select count(*) from dx")), 2);
    EXPECT_TRUE(rowIs(QStringLiteral("select * from dx where fw_code = 'A101'"), {{"ysje", 350.5}, {"thismonth", 201212}, {"fbr", QStringLiteral("system")}}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb where otherfy_dq = 1")), 2);
    EXPECT_EQ(window.history().rowCount(), 2);
    // Resized before the grab so the screenshot always has the same size.
    window.resize(1366, 700);
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmDx.png")));
}

TEST_F(SmsWindowTest, NothingIsSentWithoutTheAccountOrTheGateway)
{
    // Each click names the first missing field, in the order enterprise, login, password, then the
    // gateway; nothing starts sending.
    TfrmDx window(*dm);
    window.sendButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("请输入企业编号！"));
    window.enterpriseBox()->setText(QStringLiteral("E01"));
    window.sendButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("请输入短信帐号！"));
    window.loginBox()->setText(QStringLiteral("office"));
    window.sendButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("请输入密码！"));
    window.passwordBox()->setText(QStringLiteral("secret"));
    window.sendButton()->click();
    EXPECT_EQ(messages.last(), SmsWindow::NoGateway) << "the clerk is sent to the settings, not to a file";
    EXPECT_FALSE(window.isSending());
}

TEST_F(SmsWindowTest, GreetingsGoToTheMarkedTenantsAndAreCounted)
{
    // Qt tries a dropped request again on a new connection before it gives up.
    ScriptedGateway gateway({QStringLiteral("100"), QStringLiteral("close"), QStringLiteral("close"), QStringLiteral("close")});
    // The first tenant's request succeeds, and the second's is dropped on every try and counts as
    // failed. The third tenant has no phone and is skipped.
    useGateway(gateway.port());
    for (const QString& tenant : {QStringLiteral("(101, 2, '甲公司', '13900000001')"), QStringLiteral("(102, 2, '乙公司', '13900000002')"),
                                  QStringLiteral("(103, 2, '丙公司', '')")})
        ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into baseinfo (id, flag, name, expand4) values ") + tenant));
    // The window takes its greeting text from this function, which here always returns 节日快乐.
    TfrmDx1 window(*dm, [](QWidget*) { return QStringLiteral("节日快乐"); });
    window.setTimeout(std::chrono::milliseconds(500));
    fillAccount(window);
    window.findChild<QPushButton*>(QStringLiteral("markAll"))->click();
    QSignalSpy done(&window, &SmsWindow::sendingDone);
    window.sendButton()->click();
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(window.resultBox()->toPlainText().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("客户：丙公司联系电话为空，不发送"), QStringLiteral("客户：乙公司发送失败！")}));
    // expand24 = 1 marks only the tenant that was reached, and greetings add no dx rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2 and expand24 = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from dx")), 0) << "greetings are not recorded as notices";
}

class SmsNoticesTest : public DatabaseTest {};

// Bills marked for a reminder, then one paid at another workstation and one closed by a check-out
// before the reminders go: only the bill still owed is sent.
TEST_F(SmsNoticesTest, ABillPaidOrClosedAfterItWasMarkedIsNotReminded)
{
    // Three bills are still owed, and two more are not: D404 has isover set and E505 has istrue
    // false.
    ASSERT_TRUE(db.execute(QStringLiteral(
        "insert into cb (id, fw_code, glc, lxr, lxdh, thismonth, ysje, istrue, isover) values "
        "(1, 'A101', '一号厂区', '张三', '13900000001', 202406, 350.5, true, false), "
        "(2, 'B202', '一号厂区', '李四', '13900000002', 202406, 100, true, false), "
        "(3, 'C303', '一号厂区', '王五', '13900000003', 202406, 100, true, false)")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id, fw_code, thismonth, ysje, istrue, isover) values "
                                          "(4, 'D404', 202405, 80, true, true), (5, 'E505', 202405, 80, false, false)")));
    // markAllBills sets isqdtf only on rows still owed.
    ASSERT_TRUE(SmsNotices::markAllBills(db, true));
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb where isqdtf = true")), 3) << "only bills still owed are marked";
    // A second connection changes two marked bills, so markedBills must reread each bill's state
    // rather than trust its mark.
    Database other;
    ASSERT_TRUE(openSecond(other));
    ASSERT_TRUE(other.execute(QStringLiteral("update cb set isover = true where id = 2")));
    ASSERT_TRUE(other.execute(QStringLiteral("update cb set istrue = false where id = 3")));
    other.close();

    // Only bill 1 is still owed, and its amount comes back as the text "350.5".
    const auto marked = SmsNotices::markedBills(db);
    ASSERT_TRUE(marked) << marked.error().toStdString();
    ASSERT_EQ(marked->size(), 1);
    EXPECT_EQ(marked->first().billId, 1);
    EXPECT_EQ(marked->first().unit, QStringLiteral("A101"));
    EXPECT_EQ(marked->first().amount, QStringLiteral("350.5"));
}

// Each notice sent is one row of the history and one more on its bill's count.
TEST_F(SmsNoticesTest, EveryNoticeSentIsRecordedAndCountedOnItsBill)
{
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id, fw_code, thismonth, ysje, istrue, isover) values "
                                          "(1, 'A101', 202406, 350.5, true, false), (2, 'B202', 202406, 100, true, false)")));
    const SmsNotices::BillNotice notice{1, QStringLiteral("13900000001"), QStringLiteral("A101"), QStringLiteral("张三"),
                                        QStringLiteral("202406"), QStringLiteral("350.5"), QStringLiteral("一号厂区")};
    // Each recording adds one to otherfy_dq, from empty to 1 then 2, and leaves bill 2 at zero.
    for (int sent = 1; sent <= 2; ++sent) {
        ASSERT_TRUE(SmsNotices::recordNotice(db, notice, QStringLiteral("出纳"), QDate(2024, 6, 3)));
        EXPECT_EQ(count(QStringLiteral("select otherfy_dq from cb where id = 1")), sent);
    }
    EXPECT_EQ(count(QStringLiteral("select coalesce(otherfy_dq, 0) from cb where id = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from dx where fw_code = 'A101' and lxr = '张三' and lxdh = '13900000001' and "
                                   "thismonth = 202406 and ysje = 350.5 and fbr = '出纳' and glc = '一号厂区'")),
              2);
    // fbrq holds a date, so it reads back with no time part.
    EXPECT_EQ(db.scalar(QStringLiteral("select max(fbrq) from dx")).toString(), QStringLiteral("2024-06-03")) << "a day, not midnight";
}

// A notice recorded before the day became a date reads as the day after the upgrade.
TEST_F(SmsNoticesTest, ANoticeDayStoredAsMidnightBecomesTheDay)
{
    // The estate as it was before notice days became dates (the eighth step).
    ASSERT_TRUE(db.execute(QStringLiteral("delete from schema_version where version >= 8")));
    // SQLite accepts the midnight text as given, while other engines first need the column turned
    // back into a timestamp to hold it.
    if (db.engine() == SqlEngine::SQLite)
        ASSERT_TRUE(db.execute(QStringLiteral("insert into dx (fw_code, fbrq) values ('A101', '2024-06-03 00:00:00')")));
    else
        ASSERT_TRUE(db.execute(QStringLiteral("alter table dx alter column fbrq type timestamp")) &&
                    db.execute(QStringLiteral("insert into dx (fw_code, fbrq) values ('A101', '2024-06-03 00:00:00')")));
    QString error;
    // Migrations::upgrade reapplies the steps from 8 on, which must turn the stored midnight into
    // a plain date.
    ASSERT_TRUE(Migrations::upgrade(db, &error)) << error.toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select fbrq from dx")).toString(), QStringLiteral("2024-06-03"));
}

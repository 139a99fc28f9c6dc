// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include "classset.h"
#include "drillmaker.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One option of the command, as the parser takes it and --help shows it.
struct Option
{
    // Any of these names finds the option in indexOf(), and the parser accepts them all. The
    // duplicate check in parse() names the option by the first one.
    QStringList names;    // the first one is what the program asks for
    // A non-empty value name also marks the option as one that may be given only once: parse()
    // counts the values of just these.
    QString valueName;    // empty for a switch
    // The lines are already broken for the help's second column. helpText() keeps them apart, and
    // the parser gets them joined into one string.
    QStringList help;     // the lines of its description in --help
    // Every row with a value name must fill this in. The read functions below return it as their
    // error, and an empty string from them means that nothing is wrong, so a missing text would
    // let a bad value through.
    QString needsValue{}; // for an option with a value: said when it has none
    bool hidden = false;  // accepted, but not listed
};

// clang-format off
const QList<Option> &options()
{
    // Built once, on the first call. The order of the rows is the order of the help, and it also
    // fixes the indexes: parse() fills its own list of parser options row by row, so one index
    // serves both lists.
    static const QList<Option> options = {
        {{u"h"_s, u"help"_s, u"?"_s}, {}, {u"この説明を表示します。"_s}},
        {{u"help-all"_s}, {}, {}, {}, true},
        {{u"v"_s, u"version"_s}, {}, {u"バージョンを表示します。"_s}},
        {{u"seed"_s}, u"N"_s,
         {u"時計の代わりに N を乱数の種にします。同じ N、問題数、難易度からは、"_s,
          u"いつでも同じファイルができます。"_s},
         u"--seed には 0 から 18446744073709551615 までの整数を指定してください。"_s},
        {{u"distinct"_s}, {}, {u"同じ問題を二度出しません。"_s}},
        {{u"kind"_s}, u"KIND"_s,
         {u"ドリルの種類です: 加法（add。指定しないとき）、減法（sub）、"_s,
          u"加減（addsub。かっこのある式）、加減かっこなし（plain。-3+5-2 の形）、"_s,
          u"乗法（mul）、除法（div）、乗除（muldiv）、四則（mixed）。"_s},
         u"--kind には 加法、減法、加減、加減かっこなし、乗法、除法、乗除、四則"
         u"（または add、sub、addsub、plain、mul、div、muldiv、mixed）のどれかを"
         u"指定してください。"_s},
        {{u"terms"_s}, u"N"_s,
         {u"項の数です: 加減は 3（指定しないとき）か 4、乗法は 2（指定しないとき）か 3。"_s},
         u"--terms には、加減なら 3 か 4、乗法なら 2 か 3 を指定してください。"_s},
        {{u"signs"_s}, u"SIGNS"_s,
         {u"加法と減法の 2 つの項の符号です: 両方（both。指定しないとき）、"_s,
          u"同符号（same）、異符号（different）。"_s},
         u"--signs には 両方、同符号、異符号（または both、same、different）のどれかを"
         u"指定してください。"_s},
        {{u"with-zero"_s}, {}, {u"0 も項にします（わる数は 0 になりません）。"_s}},
        {{u"versions"_s}, u"N"_s,
         {u"クラス分として、問題の違うドリルを N 種類作ります（NAME-1.tkm …、"_s,
          u"10 種類以上なら NAME-01.tkm …のように N の桁数で番号を付けます）。"_s,
          u"--seed と一緒なら、同じ N 種類をいつでも作り直せます。"_s},
         u"--versions には 1 から 999 までの数を指定してください。"_s},
        {{u"code"_s}, u"CODE"_s,
         {u"問題用紙に印刷された再作成コード CODE から、そのドリルを NAME.tkm に"_s,
          u"そのまま作り直します。"_s},
         u"--code には問題用紙に印刷された再作成コードを指定してください。"_s},
        {{u"pdf"_s}, u"FILE"_s,
         {u"ドリルの問題用紙と解答を印刷できる PDF にして FILE に保存します"_s,
          u"（拡張子は自動では付きません）。"_s},
         u"--pdf には PDF のファイル名を指定してください。"_s},
        {{u"problems-pdf"_s}, u"FILE"_s,
         {u"問題用紙だけ（解答なし）の PDF を FILE に保存します。"_s},
         u"--problems-pdf には PDF のファイル名を指定してください。"_s},
        {{u"answers-pdf"_s}, u"FILE"_s,
         {u"解答だけの PDF を FILE に保存します。"_s},
         u"--answers-pdf には PDF のファイル名を指定してください。"_s},
        {{u"per-page"_s}, u"N"_s,
         {u"PDF の 1 ページに問題を N 題まで載せます（10 から 50 まで。"_s,
          u"指定しなければ 50）。問題が少ないほど、答えの枠は大きくなります。"_s},
         u"--per-page には 10 から 50 までの数を指定してください。"_s},
        {{u"paper"_s}, u"SIZE"_s,
         {u"PDF の用紙の大きさです。A4（指定しないとき）、B5、B4、A3、Letter（レター）から選びます。"_s,
          u"B5 と B4 は日本の B 判（JIS）です。"_s},
         u"--paper には A4、B5、B4、A3、Letter のどれかを指定してください。"_s},
        {{u"title"_s}, u"TITLE"_s,
         {u"問題用紙と解答の各ページの題名を、ドリルの題名の代わりに TITLE にします"_s,
          u"（例：「1年 正負の数 加法①」）。"_s},
         u"--title には 1 行の題名を指定してください。"_s},
        {{u"hint"_s}, {},
         {u"指示の下に、ドリルの例題から取ったヒントの行を入れます。"_s}},
        {{u"signed-answers"_s}, {},
         {u"解答の正の答えに + を付けます（+8、-3、0）。"_s,
          u"ドリルのファイルは変わりません。"_s}},
        {{u"compact-key"_s}, {},
         {u"解答を問題用紙と同じ並びにせず、答えだけを 4 列にまとめます。"_s}},
        {{u"single-sided"_s}, {},
         {u"片面に印刷する PDF にします。指定しなければ両面印刷用に、どの問題用紙も"_s,
          u"解答も紙の表から始まるよう、必要なところに白紙のページを入れます。"_s}},
        {{u"practice-url"_s}, u"URL"_s,
         {u"問題用紙に、練習のページ URL でそのドリルを開く QR コード"_s,
          u"（URL#code=再作成コード）を印刷します。"_s},
         u"--practice-url には練習のページのアドレスを指定してください。"_s},
        {{u"from"_s}, u"DRILL.tkm"_s,
         {u"新しいドリルを作らずに、今あるドリルのファイル DRILL.tkm の PDF を"_s,
          u"作ります。PDF のオプションと一緒に使います。"_s},
         u"--from にはドリルのファイル名を指定してください。"_s},
    };
    return options;
}

// Only the help reads this table. parse() takes the three arguments by position, so a change of
// order there has to be made here as well.
const QList<std::pair<QString, QString>> positionals = {
    {u"NAME"_s, u"ファイル名（拡張子の .tkm は自動で付きます）"_s},
    {u"COUNT"_s, u"問題数"_s},
    {u"DIFFICULTY"_s, u"難易度（項の絶対値の上限。除法ではわる数と商の絶対値の上限）"_s},
};
// clang-format on

// Where the option of that name is in the table.
qsizetype indexOf(const QString &name)
{
    // Every spelling counts, not just the first: "h", "help" and "?" all lead to row 0.
    const auto found = std::find_if(options().begin(), options().end(), [&](const Option &option) {
        return option.names.contains(name);
    });
    // The name must be in the table. One that is not would give the index just past the last row,
    // and the callers use the index without checking it.
    Q_ASSERT(found != options().end());
    return found - options().begin();
}

// The ready-made error text of an option, used both when its value is missing and when the value
// is out of range or unreadable. The name is written without dashes.
QString needsValue(const QString &name)
{
    return options()[indexOf(name)].needsValue;
}

QString dashed(const QString &name)
{
    // One letter takes one dash and anything longer takes two: "h" becomes "-h", "seed" becomes
    // "--seed". The result has to match what the user typed, because parseError() compares it with
    // the parser's text.
    return (name.size() == 1 ? u"-"_s : u"--"_s) + name;
}

// "-h, --help" and "--seed <N>", as --help lists them.
QString synopsis(const Option &option)
{
    QStringList names;
    // "?" stays usable on the command line but is left out of the listing, so the first row reads
    // "-h, --help".
    for (const QString &name : option.names)
        if (name != u"?"_s)
            names << dashed(name);
    QString text = names.join(u", "_s);
    if (!option.valueName.isEmpty())
        text += u" <"_s + option.valueName + u'>';
    return text;
}

// What the parser's error is about, in Japanese.  The parser says it in
// English (nothing is translated before the application exists), in the
// words that are compared here.
QString parseError(const QCommandLineParser &parser)
{
    // Unknown options are asked for first, since the parser reports them by name and no text has
    // to be compared. With several of them, only the first is told.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return u"「%1」というオプションはありません。"_s.arg(unknown.first());
    // The parser gives its other errors only as a sentence, so the loop rebuilds the sentence each
    // option could have caused and looks for an equal one. For "--seed" with nothing after it, the
    // row of seed yields "Missing value after '--seed'." and its own Japanese text is returned.
    const QString error = parser.errorText();
    for (const Option &option : options()) {
        for (const QString &name : option.names) {
            const QString given = dashed(name);
            const auto said = [&](const char *english) {
                // The expected sentence goes through the same translation context as the parser's
                // own, so the two stay equal even if a translation is in use.
                return error ==
                       QCoreApplication::translate("QCommandLineParser", english).arg(given);
            };
            if (said("Missing value after '%1'."))
                return option.needsValue;
            // This is a switch written with a value, such as --distinct=1.
            if (said("Unexpected value after '%1'."))
                return u"%1 には値を付けられません。"_s.arg(given);
        }
    }
    // An error that matches no row is still shown, in the parser's own words inside the brackets.
    return u"引数が正しくありません（%1）"_s.arg(error);
}

QString fromAlone()
{
    return u"--from と一緒に NAME COUNT DIFFICULTY や --seed、--distinct、--versions、--code は"
           u"指定できません。"_s;
}

// A whole number from `least` to `most`, written in ASCII digits.
std::optional<int> integerIn(const QString &text, int least, int most)
{
    bool ok = false;
    // A number too large for an int also clears ok, so it is refused like text that is no number.
    // toInt() would take "+3" as 3, which is why a leading plus is looked for separately.
    const int value = text.toInt(&ok);
    if (!ok || value < least || value > most || text.startsWith(u'+'))
        return std::nullopt;
    return value;
}

// The options of the kind of drill.
const char16_t *const kindOptionNames[] = {u"kind", u"terms", u"signs", u"with-zero"};

// The kinds by their Japanese names and their ASCII ones.
std::optional<DrillKind> kindNamed(const QString &name)
{
    // clang-format off
    static const QList<std::tuple<QString, QString, DrillKind>> kinds = {
        {u"加法"_s, u"add"_s, DrillKind::Addition},
        {u"減法"_s, u"sub"_s, DrillKind::Subtraction},
        {u"加減"_s, u"addsub"_s, DrillKind::AddSubBracketed},
        {u"加減かっこなし"_s, u"plain"_s, DrillKind::AddSubPlain},
        {u"乗法"_s, u"mul"_s, DrillKind::Multiplication},
        {u"除法"_s, u"div"_s, DrillKind::Division},
        {u"乗除"_s, u"muldiv"_s, DrillKind::MulDiv},
        {u"四則"_s, u"mixed"_s, DrillKind::Mixed},
    };
    // clang-format on
    for (const auto &[japanese, ascii, kind] : kinds)
        if (name == japanese || name == ascii)
            return kind;
    // Names are compared exactly, so "ADD" is not found. The caller turns the empty result into
    // the text that lists the choices.
    return std::nullopt;
}

std::optional<SignRule> signsNamed(const QString &name)
{
    if (name == u"両方"_s || name == u"both"_s)
        return SignRule::Both;
    if (name == u"同符号"_s || name == u"same"_s)
        return SignRule::SameOnly;
    if (name == u"異符号"_s || name == u"different"_s)
        return SignRule::DifferentOnly;
    return std::nullopt;
}

// --kind, --terms, --signs and --with-zero; why they are wrong, or nothing.
template <typename OptionOf>
QString readDrillOptions(const QCommandLineParser &parser, const OptionOf &option,
                         DrillOptions &drill)
{
    // An option that is not given leaves its field of drill as it came in, so the defaults are
    // those of DrillOptions.
    if (parser.isSet(option(u"kind"_s))) {
        const auto kind = kindNamed(parser.value(option(u"kind"_s)));
        if (!kind)
            return needsValue(u"kind"_s);
        drill.kind = *kind;
    }
    if (parser.isSet(option(u"terms"_s))) {
        // 2 to 4 covers every kind together: 3 or 4 for addition with subtraction, 2 or 3 for
        // multiplication. A 5 is refused here; whether a 2 or a 4 suits the chosen kind is decided
        // by checkDrillOptions() below, once the kind is known.
        const auto terms = integerIn(parser.value(option(u"terms"_s)), 2, 4);
        if (!terms)
            return needsValue(u"terms"_s);
        drill.terms = *terms;
    }
    if (parser.isSet(option(u"signs"_s))) {
        const auto signs = signsNamed(parser.value(option(u"signs"_s)));
        if (!signs)
            return needsValue(u"signs"_s);
        drill.signs = *signs;
    }
    drill.withZero = parser.isSet(option(u"with-zero"_s));
    // The difficulty is the run's to check.
    switch (checkDrillOptions(drill, 1).value_or(DrillOptionsProblem::DifficultyBelowOne)) {
    case DrillOptionsProblem::TermsNotForKind:
        return u"--terms は加減と乗法だけに指定できます（ほかの種類の項の数は決まっています）。"_s;
    case DrillOptionsProblem::TermsOutOfRange:
        return needsValue(u"terms"_s);
    case DrillOptionsProblem::SignsNotForKind:
        return u"--signs は加法と減法だけに指定できます。"_s;
    // value_or() above turns "no problem found" into this case, so it means success here. The
    // difficulty handed to the check is a fixed 1, not the user's.
    case DrillOptionsProblem::DifficultyBelowOne:
        break;
    }
    return {};
}

// --per-page, --paper, --compact-key, --single-sided, --title, --hint and
// --signed-answers, which only a PDF takes; why they are wrong, or nothing.
template <typename OptionOf>
QString readSheetOptions(const QCommandLineParser &parser, const OptionOf &option,
                         CommandLine &command)
{
    // --practice-url is not in this list, because it has a narrower condition and a message of its
    // own below.
    const bool layoutGiven =
        parser.isSet(option(u"per-page"_s)) || parser.isSet(option(u"paper"_s)) ||
        parser.isSet(option(u"compact-key"_s)) || parser.isSet(option(u"single-sided"_s)) ||
        parser.isSet(option(u"title"_s)) || parser.isSet(option(u"hint"_s)) ||
        parser.isSet(option(u"signed-answers"_s));
    // needsWorksheet() depends on the PDF file names, so parse() must store them in command before
    // it calls this function.
    if (layoutGiven && !command.needsWorksheet())
        return u"--per-page、--paper、--compact-key、--single-sided、--title、--hint、"
               u"--signed-answers は --pdf、--problems-pdf、--answers-pdf と一緒に使います。"_s;
    command.sheet.doubleSided = !parser.isSet(option(u"single-sided"_s));
    if (parser.isSet(option(u"practice-url"_s))) {
        // The QR code is printed on the problem sheet, so a PDF of the answers alone has no place
        // for it. --pdf holds both parts and --problems-pdf the problems.
        if (command.pdf.isEmpty() && command.problemsPdf.isEmpty())
            return u"--practice-url は問題用紙を作るとき（--pdf か --problems-pdf と一緒に）だけ"
                   u"使えます。"_s;
        command.sheet.practiceUrl = parser.value(option(u"practice-url"_s));
        if (command.sheet.practiceUrl.isEmpty())
            return needsValue(u"practice-url"_s);
    }
    if (parser.isSet(option(u"per-page"_s))) {
        // The bounds come from SheetOptions, but the 10, 50 and default in the help and the error
        // text are typed into the table. If the constants change, those texts must follow.
        const auto perPage = integerIn(parser.value(option(u"per-page"_s)),
                                       SheetOptions::fewestPerPage, SheetOptions::mostPerPage);
        if (!perPage)
            return needsValue(u"per-page"_s);
        command.sheet.perPage = *perPage;
    }
    if (parser.isSet(option(u"paper"_s))) {
        const auto paper = SheetOptions::paperNamed(parser.value(option(u"paper"_s)));
        if (!paper)
            return needsValue(u"paper"_s);
        command.sheet.paper = *paper;
    }
    if (parser.isSet(option(u"compact-key"_s))) {
        // The reverse of the practice URL's condition: with --problems-pdf alone a PDF is made,
        // yet it has no answer key to compact.
        if (command.pdf.isEmpty() && command.answersPdf.isEmpty())
            return u"--compact-key は解答を作るとき（--pdf か --answers-pdf と一緒に）だけ"
                   u"使えます。"_s;
        command.sheet.keyForm = SheetOptions::KeyForm::Compact;
    }
    if (parser.isSet(option(u"title"_s))) {
        // Trimming comes first, so a title of spaces only ends up empty and is refused below,
        // while a line break at either end is dropped and does no harm.
        const QString title = parser.value(option(u"title"_s)).trimmed();
        // The control category covers line feed, carriage return and tab. The Unicode line and
        // paragraph separators belong to categories of their own, so they are named one by one.
        const bool oneLine = std::none_of(title.cbegin(), title.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator;
        });
        if (title.isEmpty() || !oneLine)
            return needsValue(u"title"_s);
        command.sheet.title = title;
    }
    command.sheet.hint = parser.isSet(option(u"hint"_s));
    if (parser.isSet(option(u"signed-answers"_s))) {
        if (command.pdf.isEmpty() && command.answersPdf.isEmpty())
            return u"--signed-answers は解答を作るとき（--pdf か --answers-pdf と一緒に）だけ"
                   u"使えます。"_s;
        command.sheet.signedAnswers = true;
    }
    return {};
}

} // namespace

// Gives either a filled CommandLine or the Japanese text of the first mistake found. The checks
// common to all forms come first; then the command is one of three: --from with an existing drill,
// --code with a NAME, or a new drill with NAME, COUNT and DIFFICULTY. Count and difficulty stay
// text here, and whether they are usable numbers is not checked.
std::variant<CommandLine, QString> CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Runs parallel to options(): the same rows in the same order. Skipping a row here would make
    // option() return the wrong one.
    QList<QCommandLineOption> parserOptions;
    for (const Option &option : options()) {
        QCommandLineOption parserOption(option.names, option.help.join(QString()),
                                        option.valueName);
        parser.addOption(parserOption);
        parserOptions << parserOption;
    }
    // The reference points into parserOptions, so the list must not grow once this is in use.
    const auto option = [&](const QString &name) -> const QCommandLineOption & {
        return parserOptions[indexOf(name)];
    };
    // Options come before NAME; after it, "-3" is a negative number.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // The parser takes the first string for the program's name and skips it, so one is put in
    // front; arguments must come without it. parse() reports an error by returning false, where
    // process() would print it and end the program.
    if (!parser.parse(QStringList{u"tkmmaker-cli"_s} + arguments))
        return parseError(parser);

    CommandLine command;
    // Help and version win over every check below, so "--help --seed 1 --seed 2" still shows the
    // help. Only an error of the parser itself, such as an unknown option, comes earlier.
    if (parser.isSet(option(u"help"_s)) || parser.isSet(option(u"help-all"_s))) {
        command.action = Action::Help;
        return command;
    }
    if (parser.isSet(option(u"version"_s))) {
        command.action = Action::Version;
        return command;
    }

    // Two values of one option are a mistake: which one was meant?
    for (const Option &described : options()) {
        // Without this, "--seed 1 --seed 2" would quietly use the last value. A repeated switch
        // changes nothing, as only its presence is asked for, so rows without a value name are
        // passed over.
        if (!described.valueName.isEmpty() && parser.values(option(described.names[0])).size() > 1)
            return u"%1 が 2 回以上指定されています。1 回だけ指定してください。"_s.arg(
                dashed(described.names[0]));
    }

    // The options with a file name, which must not be empty.
    for (const char16_t *name : {u"pdf", u"problems-pdf", u"answers-pdf", u"from"}) {
        const QString key = QString::fromUtf16(name);
        // "--pdf=" counts as set but has an empty value. From here on an empty name means that the
        // PDF is not wanted, so the request would be lost without a word.
        if (parser.isSet(option(key)) && parser.value(option(key)).isEmpty())
            return needsValue(key);
    }
    // An option that was not given has an empty value, which leaves its PDF out. All three are
    // stored before readSheetOptions(), which looks at them.
    command.pdf = parser.value(option(u"pdf"_s));
    command.problemsPdf = parser.value(option(u"problems-pdf"_s));
    command.answersPdf = parser.value(option(u"answers-pdf"_s));
    if (const QString why = readSheetOptions(parser, option, command); !why.isEmpty())
        return why;

    if (parser.isSet(option(u"from"_s))) {
        command.action = Action::SheetOfDrillFile;
        command.fromDrill = parser.value(option(u"from"_s));
        // Reading an existing drill has no result of its own, so at least one PDF must be asked
        // for.
        if (!command.needsWorksheet())
            return u"--from には --pdf FILE、--problems-pdf FILE、--answers-pdf FILE の"
                   u"どれかも指定してください。"_s;
        // These describe a drill to be made, which does not happen here. They are refused, not
        // ignored, so that nobody believes they had an effect.
        for (const char16_t *name : {u"seed", u"distinct", u"versions", u"code"})
            if (parser.isSet(option(QString::fromUtf16(name))))
                return fromAlone();
        for (const char16_t *name : kindOptionNames)
            if (parser.isSet(option(QString::fromUtf16(name))))
                return u"--from と一緒に --kind、--terms、--signs、--with-zero は指定できません"
                       u"（ドリルのファイルが種類を決めています）。"_s;
        if (!parser.positionalArguments().isEmpty())
            return fromAlone();
        // The sheet options are already in command at this point. Name, count and difficulty stay
        // unset, so code that handles this action must not rely on them.
        return command;
    }

    const QStringList texts = parser.positionalArguments();
    if (parser.isSet(option(u"code"_s))) {
        for (const char16_t *name : {u"seed", u"distinct", u"versions"})
            if (parser.isSet(option(QString::fromUtf16(name))))
                return u"--code と一緒に --seed、--distinct、--versions は指定できません"
                       u"（再作成コードがそれを含んでいます）。"_s;
        for (const char16_t *name : kindOptionNames)
            if (parser.isSet(option(QString::fromUtf16(name))))
                return u"--code と一緒に --kind、--terms、--signs、--with-zero は指定できません"
                       u"（再作成コードが種類を含んでいます）。"_s;
        // Count and difficulty are part of the code, so NAME is the only argument left to give.
        if (texts.size() != 1)
            return u"--code には、作り直すドリルのファイル名 NAME だけを続けてください。"_s;
        const QString typed = parser.value(option(u"code"_s));
        // readCode() answers with the code's contents or with the lines of an explanation, which
        // are joined into one message.
        const auto read = DrillMaker::readCode(typed);
        if (const auto *why = std::get_if<QStringList>(&read))
            return why->join(QString());
        command.code = std::get<RemakeCode>(read);
        command.name = texts[0];
        // Turned back into text, so that a remade drill goes on in the same form as one whose
        // count and difficulty were typed.
        command.count = QString::number(command.code->count);
        command.difficulty = QString::number(command.code->difficulty);
        command.seed = command.code->seed;
        command.distinctPairs = command.code->distinctPairs;
        // readCode() took only the kinds that this version makes.
        command.drill = DrillOptions::fromPacked(command.code->kind, command.code->kindOptions)
                            .value_or(DrillOptions{});
        return command;
    }

    // Options are no longer recognised after NAME, so one written there counts as an argument:
    // "drill 100 9 --distinct" gives four texts and ends here.
    if (texts.size() != 3)
        return u"ファイル名、問題数、難易度の 3 つを指定してください。"_s;
    command.name = texts[0];
    command.count = texts[1];
    command.difficulty = texts[2];
    command.distinctPairs = parser.isSet(option(u"distinct"_s));
    if (const QString why = readDrillOptions(parser, option, command.drill); !why.isEmpty())
        return why;
    if (parser.isSet(option(u"seed"_s))) {
        bool ok = false;
        // The seed uses the whole unsigned 64-bit range. 18446744073709551615 is accepted, and one
        // more clears ok.
        command.seed = parser.value(option(u"seed"_s)).toULongLong(&ok);
        if (!ok)
            return needsValue(u"seed"_s);
    }
    if (parser.isSet(option(u"versions"_s))) {
        // Read as the window's boxes read it, full-width digits too.
        const auto versions = ClassSet::versionsFrom(parser.value(option(u"versions"_s)));
        // Whatever reason versionsFrom() gives for a refusal is dropped in favour of the option's
        // own text, which names the range.
        if (!std::holds_alternative<int>(versions))
            return needsValue(u"versions"_s);
        command.versions = std::get<int>(versions);
    }
    return command;
}

QString CommandLine::helpText()
{
    // Laid out here rather than by the parser, whose headings and own
    // options are English until a translation is loaded.
    QStringList lines = {
        u"使い方: tkmmaker-cli [オプション] NAME COUNT DIFFICULTY"_s,
        u"        tkmmaker-cli [オプション] --versions N NAME COUNT DIFFICULTY"_s,
        u"        tkmmaker-cli [PDF のオプション] --code CODE NAME"_s,
        u"        tkmmaker-cli PDF のオプション --from DRILL.tkm"_s,
        u"正の数・負の数の計算ドリルのファイル NAME.tkm を作成します"_s,
        u"（--kind で種類を選びます。指定しなければ 2 つの項の足し算）。"_s,
        u"難易度は項の絶対値の上限です。除法、乗除、四則のわり算では、わる数と商の"_s,
        u"絶対値の上限で、わられる数はその積です。加法のほかの種類や --terms、--signs、"_s,
        u"--with-zero を指定したときは、難易度を 1 以上にします。"_s,
        u"ウィンドウ版の tkmMaker と同じ規則で、同じファイルを作ります。"_s,
        u"--pdf、--problems-pdf、--answers-pdf を付けると、問題用紙と解答を"_s,
        u"印刷できる PDF も作ります（--per-page、--paper、--compact-key、"_s,
        u"--single-sided、--title、--hint、--signed-answers はその形）。"_s,
        u"PDF の各ページには、ドリルを作り直すための再作成コードが印刷されます。"_s,
        u"オプションは NAME より前に書きます（NAME の後の -3 は負の数です）。"_s,
        u"オプションの値は --pdf FILE とも --pdf=FILE とも書けます。"_s,
        u"終了コード: 0 作成した、1 作成しなかった、2 引数の誤り。"_s,
        QString(),
        u"オプション:"_s,
    };
    // The width of the left column is measured from the rows, so a longer option moves all
    // descriptions along. At present "--problems-pdf <FILE>" is the longest with 21 characters,
    // and with the 4 added below the descriptions start after 25.
    qsizetype column = 0;
    for (const Option &option : options())
        column = std::max(column, synopsis(option).size());
    for (const auto &[name, help] : positionals)
        column = std::max(column, name.size());
    column += 4; // two spaces before, two after
    // Writes one entry: the name padded to the column with the first help line beside it, then the
    // other lines indented by the same width. "-h, --help" takes 2 + 10 characters and gets 13
    // spaces. value(0) gives an empty string when there is no help line, where help[0] would be
    // out of range.
    const auto item = [&](const QString &name, const QStringList &help) {
        lines << QString(u"  "_s + name).leftJustified(column) + help.value(0);
        for (qsizetype i = 1; i < help.size(); ++i)
            lines << QString(column, u' ') + help[i];
    };
    // Hidden rows are skipped here but were counted in the width above, so a long hidden name
    // would widen the column.
    for (const Option &option : options())
        if (!option.hidden)
            item(synopsis(option), option.help);
    lines << QString() << u"引数:"_s;
    for (const auto &[name, help] : positionals)
        item(name, {help});
    // The last line has no line break after it; whoever prints the text adds one if it is needed.
    return lines.join(u'\n');
}

// The three picture books: the introduction, the help and the rules, each page in Russian and
// English. A page is transparent except for its words and pictures; it lies over the book's
// background, an open book on the table.
#include "Painters.h"
#include "Style.h"

#include <QHash>
#include <QtMath>

using namespace Style;
using Entry = CResourceNames::Entry;

namespace {

// One page of one language. The tables fill it by position and all four fields are strings, so
// swapping two fields here would still compile and would quietly print, say, captions as body
// text. An empty title marks a page that does not exist in that language; pagesOf() leaves it out.
struct PageText
{
    QString title;
    // Its length picks the font size in paintBookPage(): above 220 characters it drops from 21 to
    // 19, above 330 to 16.5.
    QString body;
    QString caption;
    // A small spec read by drawPicture(): a kind, then for some kinds a colon and arguments, as in
    // "fan:AS,AC,AD,AH" or plain "coins". A kind that drawPicture() does not know leaves the
    // right-hand page with its caption only.
    QString picture; // what the right-hand page shows
};

// The same page in both languages, held together so that words and picture are edited side by
// side. The picture spec is given once per language, so a changed picture has to be changed in
// both halves.
struct Bilingual
{
    // Russian comes first in every entry of the tables; the order here decides which text ends up
    // in which language.
    PageText ru, en;
};

// ---------------------------------------------------------------- the texts

// Cards in pictures: rank (6…10, J, Q, K, A) then suit (S, C, D, H); "+" marks a card that
// may be played, "-" one that may not.

const QList<Bilingual> &intro()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. The position in the list is the page order. The "row" spec with exactly six cards
    // gets a layout of its own in drawPicture(), two rows of three; adding or removing a card
    // switches it to a single row.
    static const QList<Bilingual> pages{
        { { QStringLiteral("Добро пожаловать!"),
              QStringLiteral("Кеструм — весёлая карточная игра для двоих, троих или четверых. Садитесь за "
                             "зелёное сукно, берите пять карт и постарайтесь первым избавиться от них все."),
              QStringLiteral("Четыре туза ждут вас за столом"), QStringLiteral("fan:AS,AC,AD,AH") },
            { QStringLiteral("Welcome!"),
                QStringLiteral(
                    "Kestrum is a lively card game for two, three or four players. Take a seat at the green "
                    "baize, pick up five cards and try to be the first to get rid of them all."),
                QStringLiteral("Four aces are waiting at the table"), QStringLiteral("fan:AS,AC,AD,AH") } },
        { { QStringLiteral("Сбросьте все карты"),
              QStringLiteral(
                  "Кладите на стол карту той же масти или того же достоинства, что и верхняя. Кто первым "
                  "останется без карт, выигрывает раунд, а карты в руках у остальных идут им в штраф."),
              QStringLiteral("На девятку бубен — любая бубна или любая девятка"),
              QStringLiteral("play:9D|9S+,KD+,7H-,JC-") },
            { QStringLiteral("Shed all your cards"),
                QStringLiteral(
                    "Lay a card of the same suit or the same rank as the top card. Whoever runs out of cards "
                    "first wins the round, and the cards left in the other hands count against them."),
                QStringLiteral("On the nine of diamonds: any diamond or any nine"),
                QStringLiteral("play:9D|9S+,KD+,7H-,JC-") } },
        { { QStringLiteral("Карты с характером"),
              QStringLiteral(
                  "Шестёрка, семёрка и король пик заставляют соседа брать карты. Восьмёрка даёт ещё ход, туз "
                  "пропускает соседа, а дама ложится на что угодно и назначает масть."),
              QStringLiteral("Особые карты меняют ход игры"), QStringLiteral("row:6H,7C,8D,QS,KS,AH") },
            { QStringLiteral("Cards with character"),
                QStringLiteral("Sixes, sevens and the king of spades make your neighbour draw. An eight "
                               "gives you another move, an ace skips your neighbour, and a queen goes on "
                               "anything and names the suit."),
                QStringLiteral("Special cards turn the game around"),
                QStringLiteral("row:6H,7C,8D,QS,KS,AH") } },
        { { QStringLiteral("Соперники"),
              QStringLiteral(
                  "Играйте с друзьями в локальной сети или через интернет, а когда никого нет рядом — с "
                  "восемью компьютерными соперниками. У каждого свой нрав и своя манера игры."),
              QStringLiteral("Компьютерные соперники всегда готовы сыграть"), QStringLiteral("avatars") },
            { QStringLiteral("Rivals"),
                QStringLiteral(
                    "Play with friends on the local network or over the internet, and when nobody is around, "
                    "with eight computer opponents. Each has a temper and a style of play of their own."),
                QStringLiteral("The computer opponents are always ready to play"),
                QStringLiteral("avatars") } },
        { { QStringLiteral("Очки и победа"),
              QStringLiteral("Оставшиеся на руках карты приносят штрафные очки. Как только у кого-то счёт "
                             "превысит 120, игра окончена: побеждает тот, у кого очков меньше всех."),
              QStringLiteral("Меньше очков — ближе к победе"), QStringLiteral("score") },
            { QStringLiteral("Points and victory"),
                QStringLiteral("Cards left in your hand score penalty points. As soon as anyone's total "
                               "passes 120, the game is over: the player with the fewest points wins."),
                QStringLiteral("Fewer points, closer to victory"), QStringLiteral("score") } },
        { { QStringLiteral("Монеты"),
              QStringLiteral("У каждого игрока есть кошелёк. За участие в игре платится взнос, а победители "
                             "делят взносы проигравших. Кошелёк пополняется сам, если вы давно не играли."),
              QStringLiteral("Взнос за игру — 20 монет"), QStringLiteral("coins") },
            { QStringLiteral("Coins"),
                QStringLiteral(
                    "Every player has a purse. Each game has an entrance fee, and the winners share the fees "
                    "of the losers. The purse fills up by itself when you have not played for a while."),
                QStringLiteral("The entrance fee is 20 coins"), QStringLiteral("coins") } },
        { { QStringLiteral("За стол!"),
              QStringLiteral("Правила подробно описаны в книге правил, а справка покажет все экраны игры. "
                             "Войдите или зарегистрируйтесь — и удачи за столом!"),
              QStringLiteral("Удачной игры!"), QStringLiteral("screen:table") },
            { QStringLiteral("To the table!"),
                QStringLiteral("The rule book tells every rule in detail, and the help shows every screen of "
                               "the game. Sign in or register, and good luck at the table!"),
                QStringLiteral("Have a good game!"), QStringLiteral("screen:table") } },
    };
    return pages;
}

// The walk through the screens. Its "screen:" specs name the branches of composeScreen(), so a
// screen renamed there must be renamed here in both languages, or the page shows a gold frame with
// nothing inside.
const QList<Bilingual> &help()
{
    // Two pages do not show a screen: the one on making a move uses a "play" spec and the one on
    // drawing uses "buttons". Both specs also appear in the rules, so a change to either picture
    // shows up in both books.
    static const QList<Bilingual> pages{
        { { QStringLiteral("Приветствие"),
              QStringLiteral("Первый экран игры. Когда игра готова, появляется кнопка «Войти». Она ведёт к "
                             "знакомству с игрой и ко входу."),
              QStringLiteral("Экран приветствия"), QStringLiteral("screen:welcome") },
            { QStringLiteral("Welcome"),
                QStringLiteral("The first screen of the game. When the game is ready the Enter button "
                               "appears. It leads to the introduction and on to signing in."),
                QStringLiteral("The welcome screen"), QStringLiteral("screen:welcome") } },
        { { QStringLiteral("Вход"),
              QStringLiteral(
                  "Введите логин и пароль и нажмите «Войти». Если вы здесь впервые, нажмите «Регистрация»."),
              QStringLiteral("Экран входа"), QStringLiteral("screen:signin") },
            { QStringLiteral("Signing in"),
                QStringLiteral("Enter your login and password and press Sign in. If you are new here, press "
                               "Registration."),
                QStringLiteral("The sign-in screen"), QStringLiteral("screen:signin") } },
        { { QStringLiteral("Регистрация"),
              QStringLiteral("Придумайте логин и пароль и укажите имя — его увидят соперники. Новый игрок "
                             "получает 100 монет."),
              QStringLiteral("Экран регистрации"), QStringLiteral("screen:registration") },
            { QStringLiteral("Registration"),
                QStringLiteral("Choose a login and a password and give your name: your rivals will see it. A "
                               "new player receives 100 coins."),
                QStringLiteral("The registration screen"), QStringLiteral("screen:registration") } },
        { { QStringLiteral("Главное меню"),
              QStringLiteral("«Играть» открывает выбор игры, «Настройки» — рубашку карт, звук и музыку, "
                             "«Рейтинг» — лучших игроков, «Правила» — книгу правил."),
              QStringLiteral("Главное меню"), QStringLiteral("screen:mainmenu") },
            { QStringLiteral("Main menu"),
                QStringLiteral("Play opens the choice of game, Options the card back, sound and music, "
                               "Rating the best players, and Rules the rule book."),
                QStringLiteral("The main menu"), QStringLiteral("screen:mainmenu") } },
        { { QStringLiteral("Выбор игры"),
              QStringLiteral("Создайте свою игру, присоединитесь к чужой или продолжите сохранённую. "
                             "Прерванная игра ждёт вас среди сохранённых."),
              QStringLiteral("Выбор игры"), QStringLiteral("screen:select") },
            { QStringLiteral("Choosing a game"),
                QStringLiteral("Create a game of your own, join someone else's, or carry on with a saved "
                               "one. A game that was interrupted waits among the saved games."),
                QStringLiteral("Choosing a game"), QStringLiteral("screen:select") } },
        { { QStringLiteral("Сбор команды"),
              QStringLiteral("Создатель игры видит тех, кто попросился в игру, и компьютерных соперников. "
                             "Отметьте галочкой тех, кого приглашаете, и нажмите «Играть»."),
              QStringLiteral("Сбор команды"), QStringLiteral("screen:team") },
            { QStringLiteral("Gathering the team"),
                QStringLiteral("The game's creator sees who has asked to join, and the computer opponents. "
                               "Tick the players you invite and press Play."),
                QStringLiteral("Gathering the team"), QStringLiteral("screen:team") } },
        { { QStringLiteral("Присоединение"),
              QStringLiteral("Листайте открытые игры стрелками и отметьте ту, в которую хотите попасть. Игра "
                             "начнётся, когда создатель пригласит вас."),
              QStringLiteral("Открытые игры"), QStringLiteral("screen:join") },
            { QStringLiteral("Joining"),
                QStringLiteral("Page through the open games with the arrows and tick the one you want to "
                               "join. The game starts once its creator invites you."),
                QStringLiteral("Open games"), QStringLiteral("screen:join") } },
        { { QStringLiteral("Сохранённые игры"),
              QStringLiteral("Здесь видна раскладка каждой прерванной игры. Выберите игру стрелками и "
                             "нажмите «Играть», чтобы продолжить."),
              QStringLiteral("Сохранённые игры"), QStringLiteral("screen:saved") },
            { QStringLiteral("Saved games"),
                QStringLiteral("Here you see the table of every interrupted game. Pick a game with the "
                               "arrows and press Play to carry on."),
                QStringLiteral("Saved games"), QStringLiteral("screen:saved") } },
        { { QStringLiteral("Игровой стол"),
              QStringLiteral("Ваши карты внизу, соперники слева, сверху и справа. В центре — отбой, справа — "
                             "колода, масть в силе и кнопки хода."),
              QStringLiteral("Игровой стол"), QStringLiteral("screen:table") },
            { QStringLiteral("The table"),
                QStringLiteral(
                    "Your cards are at the bottom, your rivals to the left, top and right. The pile is in "
                    "the middle; on the right, the pack, the suit in force and the move buttons."),
                QStringLiteral("The table"), QStringLiteral("screen:table") } },
        { { QStringLiteral("Ваш ход"),
              QStringLiteral("Перетащите подходящую карту из руки на отбой в центре стола. Карты, которые "
                             "можно сыграть, подсвечиваются под указателем."),
              QStringLiteral("Карту — на отбой"), QStringLiteral("play:9D|9S+,KD+,7H-,JC-") },
            { QStringLiteral("Your move"),
                QStringLiteral("Drag a fitting card from your hand onto the pile in the middle of the table. "
                               "Cards you may play light up under the pointer."),
                QStringLiteral("A card onto the pile"), QStringLiteral("play:9D|9S+,KD+,7H-,JC-") } },
        { { QStringLiteral("Взять или пасовать"),
              QStringLiteral("Нечем ходить? Нажмите «Взять карту» или перетащите карту из колоды в руку. "
                             "Если и она не подходит, нажмите «Пас»."),
              QStringLiteral("Кнопки хода"), QStringLiteral("buttons") },
            { QStringLiteral("Take or pass"),
                QStringLiteral("Nothing to play? Press Take a card, or drag a card from the pack into your "
                               "hand. If that one does not fit either, press Pass."),
                QStringLiteral("The move buttons"), QStringLiteral("buttons") } },
        { { QStringLiteral("Выбор масти"),
              QStringLiteral("Сыграв даму, выберите масть, которая будет в силе. Следующий игрок должен "
                             "положить карту этой масти или другую даму."),
              QStringLiteral("Выбор масти"), QStringLiteral("screen:suit") },
            { QStringLiteral("Naming a suit"),
                QStringLiteral("After playing a queen, choose the suit in force. The next player must lay a "
                               "card of that suit or another queen."),
                QStringLiteral("Naming a suit"), QStringLiteral("screen:suit") } },
        { { QStringLiteral("Итоги раунда"),
              QStringLiteral("Когда у кого-то кончаются карты, показывается счёт раунда. Нажмите «ОК», чтобы "
                             "сыграть следующий раунд."),
              QStringLiteral("Итоги раунда"), QStringLiteral("screen:round") },
            { QStringLiteral("Round results"),
                QStringLiteral("When somebody runs out of cards, the round's scores are shown. Press OK to "
                               "play the next round."),
                QStringLiteral("Round results"), QStringLiteral("screen:round") } },
        { { QStringLiteral("Чат"),
              QStringLiteral("Откройте чат в верхнем меню, напишите сообщение и нажмите кнопку отправки. "
                             "Значок с числом сообщит о новых сообщениях."),
              QStringLiteral("Чат за столом"), QStringLiteral("screen:chat") },
            { QStringLiteral("Chat"),
                QStringLiteral("Open the chat from the top menu, write a message and press the send button. "
                               "A badge with a number tells you about new messages."),
                QStringLiteral("Chat at the table"), QStringLiteral("screen:chat") } },
        { { QStringLiteral("Верхнее меню"),
              QStringLiteral("Потяните язычок вверху экрана: меню откроет приветствие, сеть, настройки, "
                             "профиль, чат, правила, справку, сведения об игре и выход."),
              QStringLiteral("Верхнее меню"), QStringLiteral("screen:topmenu") },
            { QStringLiteral("Top menu"),
                QStringLiteral("Pull the tab at the top of the screen: the menu opens the welcome, network, "
                               "options, profile, chat, rules, help, about and quit items."),
                QStringLiteral("The top menu"), QStringLiteral("screen:topmenu") } },
        { { QStringLiteral("Профиль и рейтинг"),
              QStringLiteral("В профиле меняют имя и фотографию и видят баланс монет. Рейтинг показывает "
                             "лучших игроков; нажмите на строку, чтобы открыть карточку игрока."),
              QStringLiteral("Профиль"), QStringLiteral("screen:profile") },
            { QStringLiteral("Profile and rating"),
                QStringLiteral("In your profile you change your name and picture and see your coins. The "
                               "rating lists the best players; press a row to open that player's card."),
                QStringLiteral("The profile"), QStringLiteral("screen:profile") } },
        { { QStringLiteral("Настройки и сеть"),
              QStringLiteral(
                  "В настройках выберите рубашку карт и включите или выключите звук и музыку. На экране сети "
                  "выберите: сервер на этом устройстве, клиент в локальной сети или веб-клиент."),
              QStringLiteral("Настройки"), QStringLiteral("screen:options") },
            { QStringLiteral("Options and network"),
                QStringLiteral("In the options choose the card back and turn sound and music on or off. On "
                               "the network screen choose: a server on this device, a client on the local "
                               "network, or the web client."),
                QStringLiteral("Options"), QStringLiteral("screen:options") } },
    };
    return pages;
}

// The rule book, which pagesOf() also returns for a book name that is neither "intro" nor "help".
const QList<Bilingual> &rules()
{
    // Figures in these texts are repeated as fixed text or numbers in drawPicture(): the limit of
    // 120, the fees and top-ups of coins, the card values and the queens' 20 and 40. A rule that
    // changes has to be changed in both languages here and in the picture too. One entry has four
    // empty Russian strings, because the English text on coins takes two pages where the Russian
    // takes one.
    static const QList<Bilingual> pages{
        { { QStringLiteral("Игра вкратце"),
              QStringLiteral("Играют от двух до четырёх человек колодой из 36 карт. Цель — первым сбросить "
                             "все карты. Карты, оставшиеся на руках, дают штрафные очки. Когда чей-то счёт "
                             "превышает 120, игра окончена; побеждает набравший меньше всех."),
              QStringLiteral("Кеструм"), QStringLiteral("fan:AS,AC,AD,AH") },
            { QStringLiteral("The game in brief"),
                QStringLiteral("Two to four players use a pack of 36 cards. The aim is to shed all your "
                               "cards first. Cards left in hand score penalty points. When someone's total "
                               "passes 120 the game is over, and the lowest score wins."),
                QStringLiteral("Kestrum"), QStringLiteral("fan:AS,AC,AD,AH") } },
        { { QStringLiteral("Игроки и колода"),
              QStringLiteral(
                  "За столом два, три или четыре игрока: люди, компьютерные соперники или те и другие. В "
                  "колоде 36 карт четырёх мастей — пики, трефы, бубны и черви — от шестёрки до туза."),
              QStringLiteral("Достоинства от младшего к старшему"),
              QStringLiteral("row:6S,7S,8S,9S,10S,JS,QS,KS,AS") },
            { QStringLiteral("Players and the pack"),
                QStringLiteral("Two, three or four players sit at the table: people, computer opponents, or "
                               "both. The pack has 36 cards in four suits, spades, clubs, diamonds and "
                               "hearts, from the six to the ace."),
                QStringLiteral("Ranks from lowest to highest"),
                QStringLiteral("row:6S,7S,8S,9S,10S,JS,QS,KS,AS") } },
        { { QStringLiteral("Раздача"),
              QStringLiteral("Перед каждым раундом колоду тасуют, и каждый получает по пять карт. Одна карта "
                             "открывается и кладётся в отбой, остальные лежат колодой рубашкой вверх."),
              QStringLiteral("Пять карт каждому"), QStringLiteral("deal") },
            { QStringLiteral("The deal"),
                QStringLiteral(
                    "Before every round the pack is shuffled and each player gets five cards. One card is "
                    "turned face up to start the pile; the rest stay face down as the pack."),
                QStringLiteral("Five cards each"), QStringLiteral("deal") } },
        { { QStringLiteral("Какую карту можно положить"),
              QStringLiteral("Ходят по очереди. Положить можно карту той же масти, что масть в силе, или "
                             "того же достоинства, что верхняя карта отбоя."),
              QStringLiteral("На девятку бубен — бубна или девятка"),
              QStringLiteral("play:9D|9S+,KD+,7H-,JC-") },
            { QStringLiteral("A legal move"),
                QStringLiteral("Players take turns. You may lay a card of the suit in force, or a card of "
                               "the same rank as the top card of the pile."),
                QStringLiteral("On the nine of diamonds: a diamond or a nine"),
                QStringLiteral("play:9D|9S+,KD+,7H-,JC-") } },
        { { QStringLiteral("Дамы"),
              QStringLiteral("Даму можно положить на любую карту. Сыгравший даму назначает масть в силе, и "
                             "следующий должен ходить этой мастью или дамой."),
              QStringLiteral("Дама назначает масть"), QStringLiteral("queens") },
            { QStringLiteral("Queens"),
                QStringLiteral("A queen may be laid on any card. Whoever plays it names the suit in force, "
                               "and the next player must follow that suit or lay a queen."),
                QStringLiteral("A queen names the suit"), QStringLiteral("queens") } },
        { { QStringLiteral("Шестёрки и семёрки"),
              QStringLiteral("После шестёрки следующий игрок берёт из колоды одну карту, после семёрки — "
                             "две, и пропускает ход."),
              QStringLiteral("+1 и +2 карты соседу"), QStringLiteral("penalty:6H,1|7C,2") },
            { QStringLiteral("Sixes and sevens"),
                QStringLiteral("After a six the next player takes one card from the pack, after a seven two "
                               "cards, and misses the turn."),
                QStringLiteral("+1 and +2 cards for your neighbour"), QStringLiteral("penalty:6H,1|7C,2") } },
        { { QStringLiteral("Король пик"),
              QStringLiteral(
                  "Самая опасная карта: после короля пик следующий игрок берёт пять карт и пропускает ход."),
              QStringLiteral("+5 карт"), QStringLiteral("penalty:KS,5") },
            { QStringLiteral("The king of spades"),
                QStringLiteral("The most dangerous card: after the king of spades the next player takes five "
                               "cards and misses the turn."),
                QStringLiteral("+5 cards"), QStringLiteral("penalty:KS,5") } },
        { { QStringLiteral("Восьмёрки и тузы"),
              QStringLiteral("Сыграв восьмёрку, вы сразу ходите ещё раз. Туз заставляет следующего игрока "
                             "пропустить ход."),
              QStringLiteral("Ещё ход и пропуск хода"), QStringLiteral("eightace") },
            { QStringLiteral("Eights and aces"),
                QStringLiteral("When you play an eight you move again at once. An ace makes the next player "
                               "miss the turn."),
                QStringLiteral("Another move, and a missed turn"), QStringLiteral("eightace") } },
        { { QStringLiteral("Взять карту или пас"),
              QStringLiteral("Вместо хода можно взять одну карту из колоды. После этого можно положить "
                             "подходящую карту или сказать «Пас» — тогда ход переходит к следующему."),
              QStringLiteral("Кнопки хода"), QStringLiteral("buttons") },
            { QStringLiteral("Drawing, then playing or passing"),
                QStringLiteral("Instead of laying a card you may take one card from the pack. After that you "
                               "may lay a fitting card, or pass, and the turn goes to the next player."),
                QStringLiteral("The move buttons"), QStringLiteral("buttons") } },
        { { QStringLiteral("Колода кончилась"),
              QStringLiteral("Когда колода пуста, карты отбоя, кроме верхней, перетасовываются и становятся "
                             "новой колодой."),
              QStringLiteral("Отбой становится колодой"), QStringLiteral("reshuffle") },
            { QStringLiteral("An empty pack"),
                QStringLiteral("When the pack is empty, the cards of the pile, all but the top one, are "
                               "shuffled and become the new pack."),
                QStringLiteral("The pile becomes the pack"), QStringLiteral("reshuffle") } },
        { { QStringLiteral("Конец раунда"),
              QStringLiteral("Раунд заканчивается, как только у одного из игроков не остаётся карт. "
                             "Остальные подсчитывают очки за карты в руках."),
              QStringLiteral("Рука пуста — раунд окончен"), QStringLiteral("roundend") },
            { QStringLiteral("The end of a round"),
                QStringLiteral("A round ends as soon as one player has no cards left. The others count the "
                               "points of the cards in their hands."),
                QStringLiteral("An empty hand ends the round"), QStringLiteral("roundend") } },
        { { QStringLiteral("Подсчёт очков"),
              QStringLiteral("Очки карт в руке: десятка — 10, валет — 2, дама — 3, король — 4, туз — 11. "
                             "Шестёрки, семёрки, восьмёрки и девятки очков не приносят."),
              QStringLiteral("Стоимость карт"), QStringLiteral("values") },
            { QStringLiteral("Scoring"),
                QStringLiteral("Cards in hand score: ten 10, jack 2, queen 3, king 4, ace 11. Sixes, sevens, "
                               "eights and nines score nothing."),
                QStringLiteral("What the cards are worth"), QStringLiteral("values") } },
        { { QStringLiteral("Дамы при подсчёте"),
              QStringLiteral("Одна-единственная дама в руке стоит 20 очков, дама червей — 40. Кто закончил "
                             "раунд дамой, вычитает её стоимость из своего счёта."),
              QStringLiteral("Одинокая дама — 20, дама червей — 40"), QStringLiteral("queenscore") },
            { QStringLiteral("Queens in the count"),
                QStringLiteral("A lone queen left in hand scores 20, the queen of hearts 40. Whoever ends "
                               "the round with a queen takes its value off their total."),
                QStringLiteral("A lone queen 20, the queen of hearts 40"), QStringLiteral("queenscore") } },
        { { QStringLiteral("Конец игры"),
              QStringLiteral(
                  "Очки раундов складываются. Когда чей-то счёт превышает 120, игра окончена: у кого больше "
                  "120 — проиграли, у кого меньше всех — победили (при равенстве побеждают все)."),
              QStringLiteral("Больше 120 — проигрыш"), QStringLiteral("score") },
            { QStringLiteral("The end of the game"),
                QStringLiteral("Round scores add up. When someone's total passes 120 the game is over: those "
                               "above 120 lose, and the lowest total wins (ties all win)."),
                QStringLiteral("Above 120 loses"), QStringLiteral("score") } },
        { { QStringLiteral("Монеты и взносы"),
              QStringLiteral(
                  "Новый игрок получает 100 монет, участие в игре стоит 20. Взносы проигравших делятся на "
                  "число нейтральных игроков — не превысивших 120, но и не победивших; такую долю получает "
                  "каждый нейтральный игрок и каждый победитель. Нет нейтральных — взносы не достаются "
                  "никому. Если после пополнения сыграна игра и с тех пор и с конца игры прошло три часа, "
                  "кошелёк получает 100 монет; за рекламный ролик — 50."),
              QStringLiteral("Взнос — 20 монет"), QStringLiteral("coins") },
            { QStringLiteral("Coins"),
                QStringLiteral("A new player receives 100 coins, and every game has an entrance fee of 20 "
                               "coins. The losers' fees are divided by the number of neutral players, those "
                               "neither above 120 nor among the winners."),
                QStringLiteral("The entrance fee is 20 coins"), QStringLiteral("coins") } },
        { { QString(), QString(), QString(), QString() },
            { QStringLiteral("Shares and top-ups"),
                QStringLiteral("Every winner and every neutral player receives one such share; with no "
                               "neutral player, nobody does. Once three hours have passed since your last "
                               "top-up and since your last game, and you have finished a game since, your "
                               "purse gets 100 coins; a rewarded video gives 50."),
                QStringLiteral("Your purse fills up again"), QStringLiteral("topup") } },
        { { QStringLiteral("Удачи!"),
              QStringLiteral("Следите за картами соперников, берегите дам и не оставляйте на руках тузов и "
                             "десятки. Приятной игры за зелёным сукном!"),
              QStringLiteral("Приятной игры!"), QStringLiteral("fan:QS,QC,QD,QH") },
            { QStringLiteral("Good luck!"),
                QStringLiteral("Watch your rivals' cards, save your queens, and do not keep aces and tens in "
                               "hand. Enjoy the game at the green baize!"),
                QStringLiteral("Enjoy the game!"), QStringLiteral("fan:QS,QC,QD,QH") } },
    };
    return pages;
}

// The pages of a book in one language, in order (the Russian rules have one page fewer).
QList<PageText> pagesOf(const QString &book, const QString &lang)
{
    // All three functions return references to static lists, so nothing is copied here and the
    // reference outlives this call. A misspelt book name gives the rules instead of an error.
    const QList<Bilingual> &all = book == QLatin1String("intro") ? intro()
        : book == QLatin1String("help")                          ? help()
                                                                 : rules();
    QList<PageText> out;
    for (const Bilingual &b : all) {
        // Every code other than "RUS" gets English. The miniatures choose their sample words by
        // the same test, so a third language would need a change in each of these places.
        const PageText &t = lang == QLatin1String("RUS") ? b.ru : b.en;
        // Dropping the empty page here, before anybody counts, keeps the numbering free of gaps.
        // The rules table has 17 entries: "Good luck!" is page 17 of 17 in English, while its
        // Russian twin becomes page 16 of 16.
        if (!t.title.isEmpty())
            out << t;
    }
    return out;
}

// ---------------------------------------------------------------- pictures on the page

struct CardRef
{
    // The suit is the position in "SCDH": 0 spades, 1 clubs, 2 diamonds, 3 hearts. Ranks run from
    // 6 to 10, then 11 jack, 12 queen, 13 king, 14 ace. Rank 0, the default, means a card lying
    // face down.
    int suit = 0, rank = 0;
    int mark = 0; // 1 playable, -1 not
};

// Reads the code from its end: first the optional mark, then the suit letter, and what is left is
// the rank. That way the two-character rank 10 needs no special case. "10D" gives suit 2, rank 10,
// mark 0; "KD+" gives suit 2, rank 13, mark 1. The string is taken by value because it is cut down
// along the way.
CardRef parseCard(QString code)
{
    CardRef c;
    // The mark has to come off before the suit is read, or "9S+" would offer "+" as its suit
    // letter.
    if (code.endsWith(QLatin1Char('+'))) {
        c.mark = 1;
        code.chop(1);
    } else if (code.endsWith(QLatin1Char('-'))) {
        c.mark = -1;
        code.chop(1);
    }
    // back() needs at least one character, so a code must hold a suit letter besides its mark; an
    // empty string must not get this far.
    const QChar s = code.back();
    code.chop(1);
    // The lookup is case-sensitive and yields -1 for a letter that is not one of the four, so
    // codes have to use capitals.
    c.suit = QStringLiteral("SCDH").indexOf(s);
    // Only the court cards and the ace need a table. It is static, so it is built once and not for
    // each card.
    static const QHash<QString, int> ranks{ { QStringLiteral("J"), 11 }, { QStringLiteral("Q"), 12 },
        { QStringLiteral("K"), 13 }, { QStringLiteral("A"), 14 } };
    // Numbers fall through to toInt(): "7" is not in the table and becomes 7. Text that is neither
    // a number nor in the table becomes 0, and drawCard() then shows a card back instead of a
    // face.
    c.rank = ranks.value(code, code.toInt());
    return c;
}

// Keeps the order of the list, on which the callers rely for position, tilt and overlap: a later
// card is painted over an earlier one.
QList<CardRef> parseCards(const QString &list)
{
    QList<CardRef> out;
    // Empty parts are skipped because parseCard() cannot take an empty code; a trailing comma or
    // an empty list therefore does no harm and just adds no card.
    for (const QString &c : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << parseCard(c.trimmed());
    return out;
}

// Draws one card around its centre, w units wide and turned by angle degrees, clockwise when
// positive. Face, back, shadow and mark all go through here, so cards look alike in the miniatures
// and in the other pictures. The painter's state is saved and restored, leaving the caller's
// transform, pen and brush as they were.
void drawCard(
    QPainter &p, const PaintContext &ctx, const CardRef &c, const QPointF &centre, qreal w, qreal angle = 0)
{
    // Cards keep the proportion 60 to 92: a width of 66 gives a height of about 101. Layouts that
    // place something above or below a card have to allow for that height.
    const qreal h = w * 92.0 / 60.0;
    p.save();
    // Moving first and turning second makes the card spin about its own centre. In the other order
    // the centre itself would swing around the origin.
    p.translate(centre);
    p.rotate(angle);
    const QRectF r(-w / 2, -h / 2, w, h);
    QPainterPath shape = roundedRect(r, w * 0.07);
    dropShadow(p, shape, 2, 3, 110);
    // Rank 0 stands for a face-down card and takes the first of the card backs; the suit is not
    // looked at in that case.
    const QImage face = c.rank ? ctx.picture(CResourceNames::cardFace(c.suit, c.rank))
                               : ctx.picture(CResourceNames::cardBackside(1));
    p.drawImage(r, face);
    // A playable card gets a green ring two units outside its edge. With mark 0 neither branch
    // runs and the card stays plain.
    if (c.mark == 1) {
        p.setPen(QPen(QColor(0x3a, 0xc0, 0x4a, 220), 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(-2, -2, 2, 2), w * 0.09, w * 0.09);
    } else if (c.mark == -1) {
        // The veil is painted after the face so that it dims it, and it uses the rounded card
        // shape so that it does not spill over the corners.
        p.fillPath(shape, QColor(40, 30, 20, 110));
    }
    p.restore();
}

// A default CardRef has rank 0, which is what makes drawCard() choose the back.
void drawBack(QPainter &p, const PaintContext &ctx, const QPointF &centre, qreal w, qreal angle = 0)
{
    drawCard(p, ctx, CardRef{}, centre, w, angle);
}

// An arrow from a to b with its head at b. The curved form bows upwards, for jumping over
// something; the straight form uses the same quadratic curve with its control point halfway along
// the line, where the curve becomes a straight stroke.
void arrowLine(QPainter &p, const QPointF &a, const QPointF &b, const QColor &c, bool curved = false)
{
    QPainterPath path;
    path.moveTo(a);
    // Y grows downwards, so -40 lifts the control point. A quadratic curve reaches only half of
    // that, so the arc rises 20 units above the straight line between the ends.
    const QPointF mid = (a + b) / 2 + (curved ? QPointF(0, -40) : QPointF());
    path.quadTo(mid, b);
    p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // A quadratic curve arrives at its end in the direction from the control point to the end
    // point. Taking the direction from mid rather than from a keeps the head in line with a curved
    // shaft as well.
    const QPointF dir = b - mid;
    // The length turns dir into the unit vector u, with n at right angles to it. When both ends
    // coincide the length is 0, and the division by 1 in its place gives a zero vector instead of
    // an undefined one.
    const qreal len = std::hypot(dir.x(), dir.y());
    const QPointF u = dir / (len > 0 ? len : 1), n(-u.y(), u.x());
    QPainterPath head;
    // The tip lies 4 units beyond b and the base 9 units before it, 12 units wide. The arrow thus
    // reaches slightly past the end point it was given, so callers should leave a little room
    // there.
    head.moveTo(b + u * 4);
    head.lineTo(b - u * 9 + n * 6);
    head.lineTo(b - u * 9 - n * 6);
    head.closeSubpath();
    p.fillPath(head, c);
}

// Shorthand for lettering on the page in the parchment style; the size is in the units of the
// current transform, so within a miniature the text shrinks along with everything else.
void inkText(QPainter &p, const QRectF &r, const QString &t, qreal px, const QColor &c = ink,
    int align = Qt::AlignCenter)
{
    drawText(p, r, t, laurels(px, true), InkOnParchment, align, true, c);
}

// A miniature of a screen, composed of the game's own pictures in the 800 x 450 space.
void composeScreen(QPainter &p, const PaintContext &ctx, const QString &which, const QString &lang)
{
    // Three helpers keep the branches short. pic() fetches a picture that is the same in every
    // language.
    auto pic = [&](const QString &name) { return ctx.picture(name); };
    // For pictures with words on them: the language code is appended to the name, so
    // "RImageWelcome" becomes "RImageWelcomeRUS". A picture with lettering fetched through pic()
    // would lack that suffix.
    auto loc = [&](const QString &stem) { return ctx.picture(stem + lang); };
    // Places a picture by its centre at its natural size, so a branch only has to know where the
    // middle of a button or panel goes.
    auto put = [&](const QImage &img, const QPointF &centre) {
        // A picture that came back empty is left out and the rest of the screen is still drawn.
        if (img.isNull())
            return;
        // The stored pictures have PICTURE_SCALE pixels to one unit of the 800 x 450 space;
        // dividing brings them back to units. Without it each picture would come out too large by
        // that factor.
        const QSizeF s = QSizeF(img.size()) / CResourceNames::PICTURE_SCALE;
        p.drawImage(QRectF(centre - QPointF(s.width() / 2, s.height() / 2), s), img);
    };
    // A blank entry field, painted directly as a cream box with a thin brown edge. It leaves its
    // pen and brush set on the painter, so code that draws shapes afterwards must choose its own.
    auto field = [&](const QRectF &r) {
        p.setPen(QPen(QColor(0x8a, 0x6a, 0x3a), 1));
        p.setBrush(QColor(0xfd, 0xf8, 0xea));
        p.drawRoundedRect(r, 3, 3);
    };
    // The playing table, which several branches use as their backdrop: they call it first and then
    // lay a dimming layer and a dialog over it.
    auto table = [&](bool cards) {
        put(pic(QStringLiteral("RImageBackgroundD")), QPointF(400, 225));
        put(pic(QStringLiteral("RImageDesktop")), QPointF(285, 225));
        put(pic(QStringLiteral("RImageGameStatusScroll")), QPointF(665, 225));
        if (!cards)
            return;
        // The hand is five cards 30 apart from x 225 to 345, which centres it on 285, the middle
        // of the cloth. Another number of cards would need another starting point.
        const QList<CardRef> hand = parseCards(QStringLiteral("9S,KD,7H,JC,QH"));
        for (int i = 0; i < hand.size(); ++i)
            drawCard(p, ctx, hand[i], QPointF(225 + i * 30, 380), 60);
        // The rival opposite holds five backs in the same columns as the player's hand, turned by
        // 180 degrees because that player sits facing us.
        for (int i = 0; i < 5; ++i)
            drawBack(p, ctx, QPointF(225 + i * 30, 70), 60, 180);
        // The left rival's cards are turned by 90 degrees and spread down the side of the cloth,
        // 30 apart.
        for (int i = 0; i < 4; ++i)
            drawBack(p, ctx, QPointF(80, 170 + i * 30), 60, 90);
        // The pile is the nine of diamonds with the ten of diamonds on top, a legal sequence by
        // suit. The diamond sign shown further down as the suit in force has to agree with this
        // top card.
        drawCard(p, ctx, parseCard(QStringLiteral("9D")), QPointF(285, 225), 60, -8);
        drawCard(p, ctx, parseCard(QStringLiteral("10D")), QPointF(295, 228), 60, 6);
        drawBack(p, ctx, QPointF(665, 170), 60, -90);
        put(pic(QStringLiteral("RImageSuitDiamond")), QPointF(665, 260));
        put(loc(QStringLiteral("RImageLabelSuit")), QPointF(665, 310));
        put(loc(QStringLiteral("RImageButtonRequestCardNormal")), QPointF(665, 415));
        put(pic(QStringLiteral("RImagePlayerLabelBg")), QPointF(285, 300));
        put(pic(QStringLiteral("RImagePlayerLabelBg")), QPointF(120, 30));
        // The portrait's centre is (46, 55), and the frame that follows is centred on the same
        // point. The frame comes second so that its inner edge covers the rim of the portrait.
        p.drawImage(QRectF(20, 20, 52, 70), avatars()[1]);
        put(pic(QStringLiteral("RImageAvatarFrame"))
                .scaled(QSize(120, 154), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
            QPointF(46, 55));
    };
    // One branch for each screen name used in the "screen:" specs. Within a branch the order is
    // from back to front: background, panel, then the parts on it. A name that matches no branch
    // paints nothing.
    if (which == QLatin1String("welcome")) {
        put(pic(QStringLiteral("RImageBackgroundA")), QPointF(400, 225));
        put(loc(QStringLiteral("RImageWelcome")), QPointF(400, 208));
        put(loc(QStringLiteral("RImageButtonEnterNormal")), QPointF(400, 390));
    } else if (which == QLatin1String("signin") || which == QLatin1String("registration")) {
        // Signing in and registering share one panel; this flag swaps the title, the prompt, the
        // labels and the buttons, and adds the third field.
        const bool reg = which == QLatin1String("registration");
        put(pic(QStringLiteral("RImageBackgroundB")), QPointF(400, 225));
        put(pic(QStringLiteral("RImageDialogBg")), QPointF(400, 225));
        put(loc(reg ? QStringLiteral("RImageTitleRegistration") : QStringLiteral("RImageTitleSignUp")),
            QPointF(400, 95));
        put(loc(reg ? QStringLiteral("RImagePromptRegistration") : QStringLiteral("RImagePromptSignUp")),
            QPointF(400, 130));
        const QStringList labels = reg
            ? QStringList{ QStringLiteral("RImageLabelLogin"), QStringLiteral("RImageLabelPassword"),
                  QStringLiteral("RImageLabelFullName") }
            : QStringList{ QStringLiteral("RImageLabelLogin"), QStringLiteral("RImageLabelPassword") };
        // Each label sits just above its field, and a pair takes 52 units. With three pairs the
        // last field ends at y 308, which leaves room above the buttons at 350.
        for (int i = 0; i < labels.size(); ++i) {
            put(loc(labels[i]), QPointF(280, 165 + i * 52));
            field(QRectF(210, 178 + i * 52, 380, 26));
        }
        put(loc(reg ? QStringLiteral("RImageButtonRegisterNormal")
                    : QStringLiteral("RImageButtonSignUpNormal")),
            QPointF(reg ? 495 : 495, 350));
        // The left-hand button leads to the other form: to registration from the sign-in panel,
        // and to login from the registration panel.
        put(loc(reg ? QStringLiteral("RImageButtonLoginNormal")
                    : QStringLiteral("RImageButtonRegistrationNormal")),
            QPointF(305, 350));
    } else if (which == QLatin1String("mainmenu") || which == QLatin1String("select")) {
        // The main menu and the choice of game are both a column of four items, so they differ
        // only in background, panel and item names.
        const bool main = which == QLatin1String("mainmenu");
        put(pic(main ? QStringLiteral("RImageBackgroundA") : QStringLiteral("RImageBackgroundB")),
            QPointF(400, 225));
        put(pic(main ? QStringLiteral("RImageMainMenuBg") : QStringLiteral("RImageMenuBg")),
            QPointF(400, 225));
        // The names are stems: the state, "Hover" or "Normal", and the language code are still to
        // be added, in that order. Both lists must hold four items, since the loop below counts to
        // four.
        const QStringList items = main
            ? QStringList{ QStringLiteral("RImageMainMenuItemPlay"),
                  QStringLiteral("RImageMainMenuItemOptions"), QStringLiteral("RImageMainMenuItemRating"),
                  QStringLiteral("RImageMainMenuItemRules") }
            : QStringList{ QStringLiteral("RImageMenuItemCreateGame"),
                  QStringLiteral("RImageMenuItemJoinGame"), QStringLiteral("RImageMenuItemLoadGame"),
                  QStringLiteral("RImageMenuItemMainMenu") };
        // The first item is shown lit, as if the pointer were on it. For the main menu in Russian
        // the first name comes out as "RImageMainMenuItemPlayHoverRUS". The items are 60 apart,
        // from y 135 to 315.
        for (int i = 0; i < 4; ++i)
            put(loc(items[i] + (i == 0 ? QStringLiteral("Hover") : QStringLiteral("Normal"))),
                QPointF(400, 135 + i * 60));
    } else if (which == QLatin1String("team") || which == QLatin1String("join")) {
        // Gathering a team and joining a game both show a row of four seats between two arrows;
        // the team screen adds a heading and a second button.
        const bool team = which == QLatin1String("team");
        put(pic(QStringLiteral("RImageBackgroundC")), QPointF(400, 225));
        put(loc(team ? QStringLiteral("RImagePromptRecruit") : QStringLiteral("RImagePromptJoinGame")),
            QPointF(400, 50));
        if (team)
            put(loc(QStringLiteral("RImageLabelGameTeam")), QPointF(400, 95));
        // Seats are 130 apart from x 205 to 595, which puts the middle of the row at 400, the
        // centre of the screen.
        for (int i = 0; i < 4; ++i) {
            const QPointF c(205 + i * 130, 200);
            // Two seats are taken on the team screen and three on the join screen; the others show
            // the vacancy picture. The portraits are numbers 1, 3 and 5 of the set, so neighbours
            // look different.
            if (i < (team ? 2 : 3)) {
                p.drawImage(QRectF(c.x() - 37.5, c.y() - 50, 75, 100), avatars()[i * 2 + 1]);
                put(pic(QStringLiteral("RImageAvatarFrame")), c);
            } else {
                put(pic(QStringLiteral("RImageVacancy")), c);
            }
        }
        put(pic(QStringLiteral("RImageCheckBoxOn")), QPointF(400, 290));
        put(pic(QStringLiteral("RImageButtonPrevNormal")), QPointF(70, 200));
        put(pic(QStringLiteral("RImageButtonNextNormal")), QPointF(730, 200));
        // With one button it stands in the middle at 400; with two they stand at 280 and 520,
        // evenly to both sides of it.
        put(loc(QStringLiteral("RImageButtonMainMenuNormal")), QPointF(team ? 280 : 400, 395));
        if (team)
            put(loc(QStringLiteral("RImageButtonPlayNormal")), QPointF(520, 395));
    } else if (which == QLatin1String("saved")) {
        put(pic(QStringLiteral("RImageBackgroundC")), QPointF(400, 225));
        // The preview is the whole table drawn at half size: 400 x 225 units from (200, 100), so
        // its middle is at about (400, 212), where the preview frame goes. The transform must be
        // restored before the frame and buttons are placed, or they would be halved and shifted
        // too.
        p.save();
        p.translate(200, 100);
        p.scale(0.5, 0.5);
        table(true);
        p.restore();
        put(pic(QStringLiteral("RImagePreviewFrame")), QPointF(400, 212));
        put(pic(QStringLiteral("RImageButtonPrevNormal")), QPointF(120, 212));
        put(pic(QStringLiteral("RImageButtonNextNormal")), QPointF(680, 212));
        put(loc(QStringLiteral("RImageButtonMainMenuNormal")), QPointF(280, 395));
        put(loc(QStringLiteral("RImageButtonPlayNormal")), QPointF(520, 395));
    } else if (which == QLatin1String("table")) {
        table(true);
    } else if (which == QLatin1String("suit")) {
        table(true);
        // A half-transparent black layer over the finished table sets the dialog off. It has to
        // come between the table and the dialog; any later and it would darken the dialog as well.
        p.fillRect(QRectF(0, 0, 800, 450), QColor(0, 0, 0, 110));
        put(pic(QStringLiteral("RImageChooseSuitBg")), QPointF(400, 225));
        put(pic(QStringLiteral("RImageButtonSuitSpadeNormal")), QPointF(355, 180));
        put(pic(QStringLiteral("RImageButtonSuitClubNormal")), QPointF(445, 180));
        // One suit is shown lit, as if about to be chosen; the other three keep their normal look.
        put(pic(QStringLiteral("RImageButtonSuitDiamondHover")), QPointF(355, 270));
        put(pic(QStringLiteral("RImageButtonSuitHeartNormal")), QPointF(445, 270));
    } else if (which == QLatin1String("round")) {
        table(true);
        p.fillRect(QRectF(0, 0, 800, 450), QColor(0, 0, 0, 110));
        put(pic(QStringLiteral("RImageDialogRoundCompleteBg")), QPointF(400, 225));
        // Sample names, matched by position with the scores below. Both language lists need four
        // entries because the loop reads four.
        const QStringList names = lang == QLatin1String("RUS")
            ? QStringList{ QStringLiteral("Вы"), QStringLiteral("Капитан Гром"),
                  QStringLiteral("Графиня Вера"), QStringLiteral("Студент Федя") }
            : QStringList{ QStringLiteral("You"), QStringLiteral("Captain Thunder"),
                  QStringLiteral("Countess Vera"), QStringLiteral("Student Fedya") };
        const int scores[4] = { 14, 37, 0, 52 };
        for (int i = 0; i < 4; ++i) {
            // A grid of two by two: the remainder picks the column, the integer division the row.
            // Player 3 has 3 % 2 = 1 and 3 / 2 = 1 and lands at x 490, y 245, the lower right.
            const qreal x = 400 + (i % 2 ? 90 : -90), y = 225 - 75 + (i / 2) * 95;
            inkText(p, QRectF(x - 85, y - 14, 170, 28), names[i], 18);
            // Scores above 40 are red, the others green, so of these samples only 52 is red.
            inkText(p, QRectF(x - 60, y + 24, 120, 34), QString::number(scores[i]), 28,
                scores[i] > 40 ? inkRed : QColor(0x1d, 0x5e, 0x2a));
        }
        put(loc(QStringLiteral("RImageButtonOkNormal")), QPointF(400, 315));
    } else if (which == QLatin1String("chat")) {
        table(true);
        // The chat darkens just the lower third of the screen, from y 300 down, and the table
        // stays clear above it.
        p.fillRect(QRectF(0, 300, 800, 150), QColor(0, 0, 0, 130));
        const QStringList lines = lang == QLatin1String("RUS")
            ? QStringList{ QStringLiteral("Капитан Гром: Свистать всех наверх!"),
                  QStringLiteral("Весёлая Марта: Ну и дама у вас!"), QStringLiteral("Вы: Ход за вами :)") }
            : QStringList{ QStringLiteral("Captain Thunder: All hands on deck!"),
                  QStringLiteral("Merry Martha: What a queen!"), QStringLiteral("You: Your move :)") };
        // Lines are 30 apart and the third ends at y 396, just above the entry field at 403. A
        // fourth line would run into that field. White plain lettering is used here because the
        // ground is dark, not parchment.
        for (int i = 0; i < lines.size(); ++i)
            drawText(p, QRectF(14, 308 + i * 30, 700, 28), lines[i], laurels(18, true), Plain,
                Qt::AlignLeft | Qt::AlignVCenter, false, Qt::white);
        field(QRectF(10, 403, 670, 34));
        put(pic(QStringLiteral("RImageButtonSendMessageNormal")), QPointF(720, 420));
        put(pic(QStringLiteral("RImageButtonChatCloseNormal")), QPointF(775, 420));
        put(pic(QStringLiteral("RImageNoticeA02")), QPointF(760, 30));
    } else if (which == QLatin1String("topmenu")) {
        put(pic(QStringLiteral("RImageBackgroundA")), QPointF(400, 225));
        put(pic(QStringLiteral("RImageTopMenuBg")), QPointF(400, 42));
        // Parts of picture names, not words to be shown, so they stay in English in both
        // languages. The icons have no language code either, which is why pic() fetches them and
        // not loc().
        const QStringList words{ QStringLiteral("Welcome"), QStringLiteral("Network"),
            QStringLiteral("Options"), QStringLiteral("Profile"), QStringLiteral("Chat"),
            QStringLiteral("Rules"), QStringLiteral("Help"), QStringLiteral("Info"), QStringLiteral("Quit") };
        // The third item, the options, is the lit one. Nine icons 60 apart run from x 30 to 510.
        for (int i = 0; i < words.size(); ++i)
            put(pic(QStringLiteral("RImageTopMenuItem") + words[i]
                    + (i == 2 ? QStringLiteral("Hover") : QStringLiteral("Normal"))),
                QPointF(30 + i * 60, 30));
        put(loc(QStringLiteral("RImageWelcome")), QPointF(400, 260));
    } else if (which == QLatin1String("profile")) {
        put(pic(QStringLiteral("RImageBackgroundC")), QPointF(400, 225));
        put(loc(QStringLiteral("RImageTitleProfile")), QPointF(400, 50));
        // Portrait and frame share the centre (197.5, 160): half of 75 and half of 100 added to
        // the corner. Moving one means moving the other.
        p.drawImage(QRectF(160, 110, 75, 100), avatars()[6]);
        put(pic(QStringLiteral("RImageAvatarFrame")), QPointF(197.5, 160));
        put(pic(QStringLiteral("RImageButtonAvatarLoadNormal")), QPointF(165, 245));
        put(pic(QStringLiteral("RImageButtonAvatarDeleteNormal")), QPointF(230, 245));
        put(loc(QStringLiteral("RImageLabelFullName")), QPointF(350, 120));
        field(QRectF(280, 135, 300, 28));
        drawText(p, QRectF(280, 185, 200, 30),
            lang == QLatin1String("RUS") ? QStringLiteral("Баланс: 120") : QStringLiteral("Balance: 120"),
            laurels(22, true), GoldEmboss, Qt::AlignLeft | Qt::AlignVCenter);
        put(pic(QStringLiteral("RImageCoin")), QPointF(470, 200));
        const QStringList icons{ QStringLiteral("RImageButtonProfileSaveNormal"),
            QStringLiteral("RImageButtonInfoNormal"), QStringLiteral("RImageButtonBalanceNormal"),
            QStringLiteral("RImageButtonProfileDeleteNormal") };
        // These buttons carry symbols without a language code; the OK button after them has
        // lettering and goes through loc().
        for (int i = 0; i < icons.size(); ++i)
            put(pic(icons[i]), QPointF(310 + i * 65, 280));
        put(loc(QStringLiteral("RImageButtonOkNormal")), QPointF(400, 395));
    } else if (which == QLatin1String("options")) {
        put(pic(QStringLiteral("RImageBackgroundC")), QPointF(400, 225));
        put(loc(QStringLiteral("RImageLabelCardBackside")), QPointF(400, 50));
        // Five card backs side by side, each built in one column around x 200 + k * 100: the
        // shadow first, the card over it, and the radio button beneath.
        for (int k = 0; k < 5; ++k) {
            put(pic(QStringLiteral("RImageCardBacksideShadow")), QPointF(200 + k * 100, 140));
            // Card backs are numbered from 1, so the loop counter needs one added. The rectangle
            // of 60 x 92 is centred on (200 + k * 100, 140), the same point as the shadow.
            p.drawImage(QRectF(170 + k * 100, 94, 60, 92), pic(CResourceNames::cardBackside(k + 1)));
            // Exactly one radio button is on, the second, since only one back can be in use at a
            // time.
            put(pic(k == 1 ? QStringLiteral("RImageRadioButtonOn") : QStringLiteral("RImageRadioButtonOff")),
                QPointF(200 + k * 100, 215));
        }
        put(pic(QStringLiteral("RImageCheckBoxOn")), QPointF(300, 275));
        put(loc(QStringLiteral("RImageLabelSound")), QPointF(400, 275));
        put(pic(QStringLiteral("RImageCheckBoxOff")), QPointF(300, 320));
        put(loc(QStringLiteral("RImageLabelMusic")), QPointF(400, 320));
        put(loc(QStringLiteral("RImageButtonOkNormal")), QPointF(400, 395));
    }
}

// Turns a picture spec into a drawing inside box. The part before the colon selects the branch,
// and the rest is that branch's own argument. Positions are taken from the edges and the centre of
// box, but many distances are fixed and tuned to the 310 x 250 box that paintBookPage() passes, so
// a different box would need them looked at again.
void drawPicture(
    QPainter &p, const PaintContext &ctx, const QString &spec, const QRectF &box, const QString &lang)
{
    const QString kind = spec.section(QLatin1Char(':'), 0, 0);
    // Everything after the first colon. For a kind without arguments, such as "deal", this is
    // empty and the branch does not read it.
    const QString arg = spec.section(QLatin1Char(':'), 1);
    const QPointF c = box.center();
    const bool ru = lang == QLatin1String("RUS");
    if (kind == QLatin1String("fan")) {
        const QList<CardRef> cards = parseCards(arg);
        const int n = int(cards.size());
        for (int i = 0; i < n; ++i) {
            // Angles are spread evenly around upright, 14 degrees apart: four cards get -21, -7, 7
            // and 21. The subtraction uses 2.0 because integer division would shift a fan with an
            // even number of cards to one side.
            const qreal a = (i - (n - 1) / 2.0) * 14;
            p.save();
            // The pivot lies 100 below the middle of the box, and each card sits 130 above the
            // pivot along its own turned axis. This is what bends the row into an arc, as in a
            // hand; turning the cards about their own centres would only tilt them.
            p.translate(c.x(), c.y() + 100);
            p.rotate(a);
            drawCard(p, ctx, cards[i], QPointF(0, -130), 92);
            p.restore();
        }
    } else if (kind == QLatin1String("row") && parseCards(arg).size() == 6) {
        // Six cards read best as two rows of three.
        const QList<CardRef> cards = parseCards(arg);
        // i % 3 - 1 gives the columns -1, 0 and 1, and i / 3 the row. At 66 wide the cards are
        // about 101 high, so rows 116 apart leave a small gap between them. This branch must stay
        // ahead of the general "row" below, which would otherwise take the six cards as well.
        for (int i = 0; i < 6; ++i)
            drawCard(p, ctx, cards[i], QPointF(c.x() + (i % 3 - 1) * 84, c.y() + (i / 3 ? 58 : -58)), 66);
    } else if (kind == QLatin1String("row")) {
        const QList<CardRef> cards = parseCards(arg);
        const int n = int(cards.size());
        // More than six cards get a narrower card, so that a larger part of each one shows when
        // they overlap.
        const qreal w = n > 6 ? 54 : 70;
        // Cards stand 8 apart if the box allows it and otherwise close up to fit exactly. Nine
        // cards of width 54 in a box of 310 would like a step of 62 but get (310 - 54) / 8 = 32,
        // so they overlap. The qMax keeps a single card from dividing by zero.
        const qreal step = qMin(w + 8, (box.width() - w) / qMax(1, n - 1));
        for (int i = 0; i < n; ++i)
            drawCard(p, ctx, cards[i], QPointF(c.x() + (i - (n - 1) / 2.0) * step, c.y()), w);
    } else if (kind == QLatin1String("play")) {
        // The argument is the card on the pile, a bar, and then the hand with its marks:
        // "9D|9S+,KD+,7H-,JC-". drawCard() turns the marks into rings and veils.
        const CardRef top = parseCard(arg.section(QLatin1Char('|'), 0, 0));
        const QList<CardRef> hand = parseCards(arg.section(QLatin1Char('|'), 1));
        drawCard(p, ctx, top, QPointF(c.x(), box.top() + 62), 70, -4);
        for (int i = 0; i < hand.size(); ++i)
            drawCard(
                p, ctx, hand[i], QPointF(c.x() + (i - (hand.size() - 1) / 2.0) * 74, box.bottom() - 58), 66);
        // The two arrows start at -1.5 and -0.5 card steps, which are the first and second cards
        // of a hand of four. They do not follow the marks, so a "play" spec should hold four cards
        // with the two playable ones first.
        arrowLine(p, QPointF(c.x() - 74 * 1.5, box.bottom() - 112), QPointF(c.x() - 44, box.top() + 80),
            QColor(0x1d, 0x7e, 0x2a), false);
        arrowLine(p, QPointF(c.x() - 74 * 0.5, box.bottom() - 112), QPointF(c.x() - 10, box.top() + 112),
            QColor(0x1d, 0x7e, 0x2a), false);
    } else if (kind == QLatin1String("queens")) {
        // The queens are in the same order as the suit signs below, so each sign stands under its
        // own queen; both rows use a step of 74 around the centre.
        const QList<CardRef> qs = parseCards(QStringLiteral("QS,QC,QD,QH"));
        for (int i = 0; i < 4; ++i)
            drawCard(p, ctx, qs[i], QPointF(c.x() + (i - 1.5) * 74, box.top() + 70), 66);
        for (int s = 0; s < 4; ++s) {
            const QImage medal = ctx.picture(QStringLiteral("RImageSuit")
                + QStringList{ QStringLiteral("Spade"), QStringLiteral("Club"), QStringLiteral("Diamond"),
                    QStringLiteral("Heart") }[s]);
            p.drawImage(QRectF(c.x() + (s - 1.5) * 74 - 26, box.bottom() - 70, 52, 52), medal);
        }
        // One arrow from the row of queens to the row of signs, drawn in the middle because any
        // queen may name any suit, not just her own.
        arrowLine(p, QPointF(c.x(), box.top() + 130), QPointF(c.x(), box.bottom() - 76), inkRed);
    } else if (kind == QLatin1String("penalty")) {
        // One item per row, each a card code and the number of cards to draw: "6H,1|7C,2" makes
        // two rows, "KS,5" a single one. Every item must begin with a card code, since parseCard()
        // cannot take an empty one.
        const QStringList items = arg.split(QLatin1Char('|'));
        // The height is shared equally and each row is centred in its share: with two rows in a
        // box 250 high the middles are 62.5 and 187.5 from the top.
        const qreal rowH = box.height() / items.size();
        for (int i = 0; i < items.size(); ++i) {
            const CardRef card = parseCard(items[i].section(QLatin1Char(','), 0, 0));
            const int n = items[i].section(QLatin1Char(','), 1).toInt();
            const qreal y = box.top() + rowH * (i + 0.5);
            // A card that has the picture to itself is drawn larger; two rows need the smaller
            // size to stay clear of each other.
            const qreal w = items.size() > 1 ? 58 : 78;
            drawCard(p, ctx, card, QPointF(box.left() + 50, y), w);
            arrowLine(p, QPointF(box.left() + 95, y), QPointF(box.left() + 135, y), inkRed);
            // As many backs as cards to be drawn, slightly tilted and staggered like cards thrown
            // down. Above two cards the step shrinks from 40 to 26: five backs at 40 would put the
            // last centre at 330 from the left, outside a box 310 wide, while at 26 it is at 274.
            for (int k = 0; k < n; ++k)
                drawBack(p, ctx, QPointF(box.left() + 170 + k * (n > 2 ? 26 : 40), y + (k % 2) * 3), w * 0.8,
                    -6 + k * 3);
            inkText(p, QRectF(box.right() - 70, y - 22, 70, 44), QStringLiteral("+%1").arg(n), 34, inkRed);
        }
    } else if (kind == QLatin1String("eightace")) {
        // The upper half shows the eight with a loop for another move, the lower half the ace with
        // a player being skipped.
        drawCard(p, ctx, parseCard(QStringLiteral("8D")), QPointF(box.left() + 60, c.y() - 55), 62);
        p.setPen(QPen(QColor(0x1d, 0x7e, 0x2a), 2.6));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 30 and running through 300 degrees leaves a gap of 60 degrees on the
        // right-hand side of the circle.
        p.drawArc(QRectF(box.left() + 110, c.y() - 95, 80, 80), 30 * 16, 300 * 16);
        // This short arrow bridges the gap on the right and points down, which makes the open
        // circle read as a turning arrow. If the circle moves, the arrow has to move with it.
        arrowLine(p, QPointF(box.left() + 186, c.y() - 70), QPointF(box.left() + 180, c.y() - 40),
            QColor(0x1d, 0x7e, 0x2a));
        inkText(p, QRectF(box.left() + 190, c.y() - 80, 120, 50),
            ru ? QStringLiteral("ещё ход") : QStringLiteral("again"), 22, QColor(0x1d, 0x5e, 0x2a));
        drawCard(p, ctx, parseCard(QStringLiteral("AS")), QPointF(box.left() + 60, c.y() + 65), 62);
        // Three numbered seats, 62 apart: the one who played the ace, the neighbour who is skipped
        // and the one who moves next.
        for (int i = 0; i < 3; ++i) {
            const QRectF seat(box.left() + 120 + i * 62, c.y() + 45, 40, 40);
            p.setPen(QPen(ink, 1.6));
            // The middle seat is tinted red as the one that misses the turn; the others get a
            // fully transparent brush and show the parchment.
            p.setBrush(i == 1 ? QColor(0x8e, 0x1b, 0x12, 60) : QColor(0, 0, 0, 0));
            p.drawEllipse(seat);
            inkText(p, seat, QString::number(i + 1), 20);
        }
        // The arrow runs from above seat 1 to above seat 3 and has to be the curved kind, so that
        // it visibly jumps over seat 2.
        arrowLine(
            p, QPointF(box.left() + 142, c.y() + 40), QPointF(box.left() + 262, c.y() + 40), inkRed, true);
    } else if (kind == QLatin1String("deal")) {
        // Five backs for the five cards each player is dealt, fanned from -10 to 10 degrees around
        // the middle of the box.
        for (int i = 0; i < 5; ++i)
            drawBack(p, ctx, QPointF(c.x() + (i - 2) * 36, box.bottom() - 42), 56, (i - 2) * 5);
        // The one card turned face up to start the pile; the backs to its right are the rest of
        // the pack.
        drawCard(p, ctx, parseCard(QStringLiteral("10H")), QPointF(c.x() - 60, box.top() + 70), 66, -5);
        // Each back is shifted a little up and to the left of the one before, so four of them are
        // enough to look like a thick pack.
        for (int k = 0; k < 4; ++k)
            drawBack(p, ctx, QPointF(c.x() + 70 - k * 1.2, box.top() + 70 - k * 1.5), 66, 90);
        inkText(p, QRectF(c.x() - 110, box.top() + 118, 100, 30),
            ru ? QStringLiteral("отбой") : QStringLiteral("pile"), 18);
        inkText(p, QRectF(c.x() + 20, box.top() + 118, 100, 30),
            ru ? QStringLiteral("колода") : QStringLiteral("pack"), 18);
    } else if (kind == QLatin1String("buttons")) {
        // Real button pictures with lettering, so the language code is part of the name. They are
        // drawn into a fixed 160 x 42 here, not at their natural size.
        const QImage take = ctx.picture(QStringLiteral("RImageButtonRequestCardNormal") + lang);
        const QImage pass = ctx.picture(QStringLiteral("RImageButtonPassNormal") + lang);
        drawBack(p, ctx, QPointF(box.left() + 60, box.top() + 60), 66, -90);
        arrowLine(p, QPointF(box.left() + 110, box.top() + 60), QPointF(box.left() + 170, box.top() + 60),
            QColor(0x1d, 0x7e, 0x2a));
        // The picture follows a turn from top to bottom: a card comes from the pack, here a seven
        // of spades, then the button for taking one, then an arrow to the button for passing when
        // the card does not fit.
        drawCard(p, ctx, parseCard(QStringLiteral("7S")), QPointF(box.left() + 220, box.top() + 62), 62);
        p.drawImage(QRectF(c.x() - 80, box.top() + 130, 160, 42), take);
        arrowLine(p, QPointF(c.x(), box.top() + 176), QPointF(c.x(), box.top() + 202), inkRed);
        p.drawImage(QRectF(c.x() - 80, box.top() + 206, 160, 42), pass);
    } else if (kind == QLatin1String("reshuffle")) {
        // A loose heap of six open cards. The last in the list is painted last and so lies on top:
        // the ten of clubs, the card that stays behind.
        for (int k = 0; k < 6; ++k)
            drawCard(p, ctx,
                parseCard(QStringList{ QStringLiteral("6C"), QStringLiteral("9H"), QStringLiteral("JD"),
                    QStringLiteral("8S"), QStringLiteral("KH"), QStringLiteral("10C") }[k]),
                QPointF(box.left() + 80 + k * 3, c.y() - 50 + k * 2), 64, -18 + k * 7);
        arrowLine(
            p, QPointF(box.left() + 130, c.y() - 60), QPointF(box.right() - 112, c.y() - 55), inkRed, true);
        // The new pack on the right, face down, where the arrow from the heap ends.
        for (int k = 0; k < 5; ++k)
            drawBack(p, ctx, QPointF(box.right() - 60 - k * 1.5, c.y() - 45 - k * 2), 64, 90);
        // The ten of clubs again, now alone below the heap. It must be the same card as the last
        // one of the heap, or the caption about the top card staying would not fit the picture.
        drawCard(p, ctx, parseCard(QStringLiteral("10C")), QPointF(box.left() + 95, c.y() + 75), 64, 4);
        inkText(p, QRectF(box.left() + 135, c.y() + 55, 170, 44),
            ru ? QStringLiteral("верхняя карта остаётся") : QStringLiteral("the top card stays"), 18);
    } else if (kind == QLatin1String("roundend")) {
        inkText(p, QRectF(box.left(), box.top(), box.width(), 30),
            ru ? QStringLiteral("Рука пуста!") : QStringLiteral("Empty hand!"), 24, QColor(0x1d, 0x5e, 0x2a));
        // Two losing hands, three cards on the left and two on the right. The sums beneath are
        // fixed text, so a changed card needs its sum worked out again in the same edit.
        const QList<CardRef> a = parseCards(QStringLiteral("10S,AH,7D"));
        const QList<CardRef> b = parseCards(QStringLiteral("KC,JH"));
        for (int i = 0; i < a.size(); ++i)
            drawCard(p, ctx, a[i], QPointF(box.left() + 60 + i * 34, c.y() + 10), 58, (i - 1) * 8);
        for (int i = 0; i < b.size(); ++i)
            drawCard(p, ctx, b[i], QPointF(box.left() + 220 + i * 34, c.y() + 10), 58, (i - 0.5) * 8);
        // Ten 10, ace 11, seven 0 make 21 for the left hand. The right hand, a king for 4 and a
        // jack for 2, makes 6. Both follow the values given in the rules.
        inkText(
            p, QRectF(box.left() + 10, c.y() + 70, 140, 40), QStringLiteral("10 + 11 + 0 = 21"), 20, inkRed);
        inkText(p, QRectF(box.left() + 175, c.y() + 70, 130, 40), QStringLiteral("4 + 2 = 6"), 20, inkRed);
    } else if (kind == QLatin1String("values")) {
        // Cards and values are matched by position. The six and the nine stand for all four ranks
        // that score nothing, which is why there are seven cards for nine ranks.
        const QStringList codes{ QStringLiteral("6C"), QStringLiteral("9C"), QStringLiteral("10C"),
            QStringLiteral("JC"), QStringLiteral("QC"), QStringLiteral("KC"), QStringLiteral("AC") };
        const int values[7] = { 0, 0, 10, 2, 3, 4, 11 };
        for (int i = 0; i < 7; ++i) {
            // Four cards in the first row and three in the second: card 4, the queen, has 4 % 4 =
            // 0 and 4 / 4 = 1 and begins the lower row.
            const qreal x = box.left() + 24 + (i % 4) * 82, y = box.top() + 55 + (i / 4) * 130;
            drawCard(p, ctx, parseCard(codes[i]), QPointF(x + 20, y), 52);
            // The first caption names the whole range from six to nine, the second is a bare zero,
            // and from the ten onwards the number comes from the table of values.
            inkText(p, QRectF(x - 10, y + 44, 60, 28),
                i < 2 ? (i == 0 ? QStringLiteral("6–9: 0") : QStringLiteral("0"))
                      : QString::number(values[i]),
                20, inkRed);
        }
    } else if (kind == QLatin1String("queenscore")) {
        // The spade queen stands for any lone queen other than hearts, worth 20; the queen of
        // hearts beside her is worth 40.
        drawCard(p, ctx, parseCard(QStringLiteral("QS")), QPointF(box.left() + 55, c.y() - 50), 70);
        inkText(p, QRectF(box.left() + 92, c.y() - 75, 66, 50), QStringLiteral("20"), 34, inkRed);
        drawCard(p, ctx, parseCard(QStringLiteral("QH")), QPointF(box.left() + 200, c.y() - 50), 70);
        inkText(p, QRectF(box.left() + 238, c.y() - 75, 66, 50), QStringLiteral("40"), 34, inkRed);
        // The same values with a minus sign: a player who ends the round with a queen takes her
        // value off the total. The small queen below illustrates that last card played.
        inkText(p, QRectF(box.left(), c.y() + 20, box.width(), 40),
            ru ? QStringLiteral("последней сыграна дама: −20 / −40")
               : QStringLiteral("went out with a queen: −20 / −40"),
            20, QColor(0x1d, 0x5e, 0x2a));
        drawCard(p, ctx, parseCard(QStringLiteral("QD")), QPointF(c.x(), c.y() + 88), 44, 6);
    } else if (kind == QLatin1String("score")) {
        const QStringList names = ru ? QStringList{ QStringLiteral("Бабка Агафья"),
            QStringLiteral("Профессор Лис"), QStringLiteral("Вы") }
                                     : QStringList{ QStringLiteral("Granny Agatha"),
                                           QStringLiteral("Professor Fox"), QStringLiteral("You") };
        // One sample for each outcome in the rules: 134 is above 120 and loses, 58 is the lowest
        // and wins, 71 is neither and is neutral. The verdicts are fixed text in the same order
        // and are not worked out from the totals, so the two lists must be changed together.
        const int totals[3] = { 134, 71, 58 };
        const QStringList verdict = ru
            ? QStringList{ QStringLiteral("проигрыш"), QStringLiteral("нейтральный"),
                  QStringLiteral("победа!") }
            : QStringList{ QStringLiteral("loses"), QStringLiteral("neutral"), QStringLiteral("wins!") };
        QRectF sheet(box.left() + 10, box.top() + 20, box.width() - 20, 200);
        p.setPen(QPen(QColor(140, 90, 30, 160), 1));
        // One row for each player, 58 units high, with name, total and verdict side by side and a
        // thin line below.
        for (int i = 0; i < 3; ++i) {
            const qreal y = sheet.top() + 20 + i * 58;
            inkText(p, QRectF(sheet.left(), y, 150, 40), names[i], 20, ink, Qt::AlignLeft | Qt::AlignVCenter);
            // The colour of the total is decided by the limit itself, "above 120", so a total of
            // exactly 120 would stay in ordinary ink, as the rules have it.
            inkText(p, QRectF(sheet.left() + 150, y, 60, 40), QString::number(totals[i]), 24,
                totals[i] > 120 ? inkRed : ink);
            // The verdict is coloured by its row, not by the score: first red, last green.
            // Reordering the samples would leave the colours behind.
            inkText(p, QRectF(sheet.left() + 210, y, 90, 40), verdict[i], 20,
                i == 0 ? inkRed : (i == 2 ? QColor(0x1d, 0x5e, 0x2a) : ink));
            p.drawLine(QPointF(sheet.left(), y + 46), QPointF(sheet.right(), y + 46));
        }
        inkText(p, QRectF(box.left(), box.bottom() - 40, box.width(), 36),
            ru ? QStringLiteral("предел — 120 очков") : QStringLiteral("the limit is 120 points"), 20,
            inkRed);
    } else if (kind == QLatin1String("coins") || kind == QLatin1String("topup")) {
        // Both coin pictures share the same two stacks; only the two lines of text, above and
        // below them, differ.
        const QImage coin = ctx.picture(QStringLiteral("RImageCoin"));
        const bool topup = kind == QLatin1String("topup");
        // Each coin is painted 7 units higher than the one before, so the stack has to be drawn
        // from the bottom up for the upper coins to cover the lower ones. The small sideways
        // shift, repeating every three coins, keeps it from looking too straight.
        for (int k = 0; k < 9; ++k)
            p.drawImage(QRectF(c.x() - 80 + (k % 3) * 2, c.y() + 20 - k * 7, 56, 56), coin);
        for (int k = 0; k < 5; ++k)
            p.drawImage(QRectF(c.x() + 20 + (k % 2) * 2, c.y() + 20 - k * 7, 56, 56), coin);
        if (topup) {
            inkText(p, QRectF(box.left(), box.top() + 10, box.width(), 40),
                ru ? QStringLiteral("+100 через 3 часа") : QStringLiteral("+100 after 3 hours"), 24,
                QColor(0x1d, 0x5e, 0x2a));
            inkText(p, QRectF(box.left(), box.bottom() - 50, box.width(), 40),
                ru ? QStringLiteral("+50 за ролик") : QStringLiteral("+50 for a video"), 24,
                QColor(0x1d, 0x5e, 0x2a));
        } else {
            inkText(p, QRectF(box.left(), box.top() + 10, box.width(), 40),
                ru ? QStringLiteral("100 монет для начала") : QStringLiteral("100 coins to start"), 24,
                QColor(0x1d, 0x5e, 0x2a));
            inkText(p, QRectF(box.left(), box.bottom() - 50, box.width(), 40),
                ru ? QStringLiteral("−20 за игру") : QStringLiteral("−20 a game"), 24, inkRed);
        }
    } else if (kind == QLatin1String("avatars")) {
        const QImage frame = ctx.picture(QStringLiteral("RImageAvatarFrame"));
        // Two rows of four for the eight computer opponents named in the texts; avatars() must
        // therefore hold at least eight pictures.
        for (int i = 0; i < 8; ++i) {
            const QPointF at(box.left() + 40 + (i % 4) * 77, box.top() + 60 + (i / 4) * 120);
            p.drawImage(QRectF(at.x() - 30, at.y() - 40, 60, 80), avatars()[i]);
            // The frame is 4 units larger than the portrait on every side and painted over it, so
            // it hides the portrait's edges.
            p.drawImage(QRectF(at.x() - 34, at.y() - 44, 68, 88), frame);
        }
    } else if (kind == QLatin1String("screen")) {
        // The screen at 0.38 of its size in a gold frame.
        const qreal s = qMin(box.width() / 800.0, box.height() / 450.0);
        const QRectF shot(c.x() - 400 * s, c.y() - 225 * s, 800 * s, 450 * s);
        // The frame reaches 5 units beyond the miniature on each side. Shadow and wood are painted
        // before the screen, which then covers the middle and leaves a rim.
        QPainterPath frame = roundedRect(shot.adjusted(-5, -5, 5, 5), 5);
        dropShadow(p, frame, 3, 4, 120);
        woodFill(p, frame, shot.adjusted(-5, -5, 5, 5), 7);
        p.save();
        // The clip is set while coordinates are still those of the page. It holds back pictures
        // that reach beyond the 800 x 450 of their screen, which would otherwise spill over the
        // frame and the page.
        p.setClipRect(shot);
        // Moves the origin to the corner of the miniature and then scales, so composeScreen() can
        // work in full screen coordinates. Scaling first would shrink the offset too and put the
        // miniature in the wrong place.
        p.translate(shot.topLeft());
        p.scale(s, s);
        composeScreen(p, ctx, arg, lang);
        p.restore();
        // Drawn after restore(), so the line is neither scaled down nor cut in half by the clip,
        // and it covers the seam between screen and wood.
        goldStroke(p, roundedRect(shot, 1), 1.2);
    }
}

} // namespace

namespace {

// A ribbon bookmark 14 wide from top to bottom, with a notch cut into its end.
void paintRibbon(QPainter &p, const QColor &ribbon, qreal left, qreal top, qreal bottom)
{
    QPainterPath rb;
    rb.moveTo(left, top);
    rb.lineTo(left + 14, top);
    rb.lineTo(left + 14, bottom);
    // The notch: the middle of the lower edge is pulled up by 10, leaving two points at the full
    // length. A ribbon therefore has to be well over 10 long.
    rb.lineTo(left + 7, bottom - 10);
    rb.lineTo(left, bottom);
    rb.closeSubpath();
    // The gradient runs across the ribbon, dark at both edges and light in the middle, which makes
    // the flat strip look rounded like silk.
    QLinearGradient rg(left, 0, left + 14, 0);
    rg.setColorAt(0, ribbon.darker(120));
    rg.setColorAt(0.5, ribbon.lighter(130));
    rg.setColorAt(1, ribbon.darker(120));
    p.fillPath(rb, rg);
}

} // namespace

// The backdrop on which the pages of one book are laid. Only the ribbon and cover colour, and the
// place of the ribbon, depend on the book. The page rectangles here and the text rectangles in
// paintBookPage() use the same coordinates, so neither can be moved alone.
QImage paintBookBackground(const Entry &e, const PaintContext &)
{
    QImage img = canvas(e.size);
    // Declared after the image, so it is destroyed first; a QPainter must not outlive the image it
    // paints on.
    QPainter p;
    beginPainter(p, img);
    const QRectF r(0, 0, 800, 450);
    // The table under the book: the baize.
    baizeFill(p, r, true);
    vignette(p, r, 200);
    // Intro is green, help is blue, and any other name gets burgundy, in line with pagesOf(),
    // which treats every other name as the rules.
    const QString book = e.arg(QStringLiteral("book"));
    const QColor ribbon = book == QLatin1String("intro") ? QColor(0x1d, 0x5e, 0x2a)
        : book == QLatin1String("help")                  ? QColor(0x1e, 0x4a, 0x8a)
                                                         : burgundy;
    // Leather cover, then two pages.
    const QRectF cover(28, 14, 744, 372);
    QPainterPath coverPath = roundedRect(cover, 12);
    dropShadow(p, coverPath, 8, 10, 170);
    // The rules book keeps its row of buttons under the spine free: its ribbon comes out
    // from under the cover at the right.
    const bool ribbonAtSide = book == QLatin1String("rules");
    // Painted before the cover so that the cover hides its upper part: of the ribbon from 360 to
    // 432 only the piece below 386 is seen. In the other books the ribbon lies on top of the pages
    // instead, and is painted last.
    if (ribbonAtSide)
        paintRibbon(p, ribbon, 688, 360, 432);
    // Leather in a much darker shade of the ribbon's colour, so one colour per book sets the look
    // of both.
    QLinearGradient lg(cover.topLeft(), cover.bottomLeft());
    lg.setColorAt(0, ribbon.darker(140));
    lg.setColorAt(1, ribbon.darker(260));
    p.fillPath(coverPath, lg);
    goldStroke(p, coverPath, 1.6);
    // Side 0 is the left page and 1 the right. The work on each page goes from the bottom up:
    // edges of the stack, parchment, shade and border.
    for (int side = 0; side < 2; ++side) {
        // Two equal pages with a gap of 4 units between them at x 400, the spine. Their middles
        // are at x 221 and 579, the centres used for the headings, pictures and page numbers.
        const QRectF page = side == 0 ? QRectF(44, 24, 354, 352) : QRectF(402, 24, 354, 352);
        QPainterPath pp;
        pp.addRoundedRect(page, 4, 4);
        // Page stack edges.
        for (int k = 3; k >= 1; --k)
            p.fillPath(pp.translated(side == 0 ? -k * 1.4 : k * 1.4, k * 1.2), QColor(0xd8, 0xc8, 0xa0));
        // The parchment has to come after the stack edges, which are full page shapes shifted
        // outwards and down, 1.4 and 1.2 units for each sheet; it covers all of them but their
        // outer rims.
        parchmentFill(p, pp, page, 221 + side);
        // Shade towards the spine.
        QLinearGradient spine(
            side == 0 ? page.topRight() : page.topLeft(), side == 0 ? page.topLeft() : page.topRight());
        // The gradient starts at the spine side of either page, and the shade fades out after 12
        // per cent of the width, about 42 units. The second stop is the same brown with no
        // opacity, and beyond it the page stays untouched.
        spine.setColorAt(0, QColor(90, 50, 10, 90));
        spine.setColorAt(0.12, QColor(90, 50, 10, 0));
        p.fillPath(pp, spine);
        p.setPen(QPen(QColor(150, 100, 40, 90), 0.8));
        p.setBrush(Qt::NoBrush);
        // A thin border 12 units inside the page. The words and pictures of paintBookPage() are
        // laid out to stay within its sides.
        p.drawRect(page.adjusted(12, 12, -12, -12));
    }
    // Ribbon bookmark hanging from the spine.
    if (!ribbonAtSide)
        paintRibbon(p, ribbon, 394, 20, 420);
    return img;
}

// Paints one numbered page for the book and language in the entry. The picture has nothing behind
// its words, so its positions must match the two pages drawn by paintBookBackground().
QImage paintBookPage(const Entry &e, const PaintContext &ctx)
{
    const QString book = e.arg(QStringLiteral("book"));
    // The list is already free of pages missing in this language, so the page number counts only
    // those that exist.
    const QList<PageText> pages = pagesOf(book, e.lang);
    // Page numbers in the entry start at 1. A missing or unreadable part reads as 0 and becomes
    // -1, which the check below turns away.
    const int index = e.parts.value(0).toInt() - 1;
    // A page out of range gives a null image, not a blank page, so callers can tell the two apart
    // with isNull(). Page 17 of the rules is such a case in Russian, where there are 16, but not
    // in English.
    if (index < 0 || index >= pages.size())
        return {};
    const PageText &t = pages[index];
    QImage img = canvas(e.size);
    QPainter p;
    beginPainter(p, img);
    // Left page: the title, a rule and the words.
    drawText(
        p, QRectF(64, 40, 314, 46), t.title, laurels(30, true), Engraved, Qt::AlignCenter, false, inkRed);
    // The line under the title runs from x 120 to 322, and the dot sits at 221, the middle of both
    // the line and the left page.
    p.setPen(QPen(QColor(140, 60, 30, 170), 1.1));
    p.drawLine(QPointF(120, 90), QPointF(322, 90));
    p.setBrush(QColor(140, 60, 30, 200));
    p.drawEllipse(QPointF(221, 90), 2.4, 2.4);
    // Longer texts get smaller letters to fit the same 310 x 240 area. The Russian page on coins
    // is above 330 characters and gets 16.5, while the short one on the king of spades keeps 21. A
    // longer text than today's should be checked on the finished page, since there is no smaller
    // step.
    const qreal bodyPx = t.body.size() > 330 ? 16.5 : (t.body.size() > 220 ? 19 : 21);
    drawText(p, QRectF(66, 100, 310, 240), t.body, laurels(bodyPx, true), InkOnParchment,
        Qt::AlignLeft | Qt::AlignTop, true, ink);
    // Right page: the picture and its caption.
    drawPicture(p, ctx, t.picture, QRectF(424, 44, 310, 250), e.lang);
    // A miniature ends at about y 261 including its frame, because its width limits its size, so
    // its caption can move up to 272. Other pictures may use the box down to y 294 and have the
    // caption below that, at 300.
    const qreal captionY = t.picture.startsWith(QLatin1String("screen:")) ? 272 : 300;
    drawText(p, QRectF(424, captionY, 310, 36), t.caption, laurels(19, true), InkOnParchment, Qt::AlignCenter,
        true, QColor(0x5a, 0x3a, 0x1a));
    // Page numbers.
    const QString total = QString::number(pages.size());
    // The left page carries the bare number, centred at x 221. Both halves belong to one spread
    // and show the same number, index + 1, to match the count from 1 in the entry.
    drawText(p, QRectF(190, 346, 62, 20), QStringLiteral("%1").arg(index + 1), laurels(14, true),
        InkOnParchment, Qt::AlignCenter, false, QColor(0x7a, 0x5a, 0x3a));
    // The right page repeats it with the total, as in "3 / 7" for the third page of the
    // introduction, centred at x 579.
    drawText(p, QRectF(548, 346, 62, 20), QStringLiteral("%1 / %2").arg(index + 1).arg(total),
        laurels(14, true), InkOnParchment, Qt::AlignCenter, false, QColor(0x7a, 0x5a, 0x3a));
    return img;
}

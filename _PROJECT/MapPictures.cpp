/*
 * Keeps the picture names of each stage's map in constant tables and hands out the one asked for
 * by reference. A row's position is its level, so inserting or reordering rows moves pictures to
 * other levels.
 */
#include "_PROJECT/MapPictures.h"

namespace Quendle::Container {

namespace {

using Row = LevelPictures;

// An empty first list means nothing is switched off: level 6 only brings in "Cow".
const std::vector<Row> kStage1 = {
    {{"BrokeHouse"}, {"House"}},   {{"BrokeBarn"}, {"Barn"}},   {{"BrokeHorse"}, {"Horse"}},
    {{"BrokeGreenHouse"}, {"GreenHouse"}}, {{"BrokePond"}, {"Pond"}}, {{}, {"Cow"}},
    {{"BrokeTractor"}, {"Tractor"}}, {{}, {"Bunnies"}},        {{}, {"Carrots"}},
    {{"BrokeSheep"}, {"Sheep"}},   {{}, {"TreeHouse"}},
};

// A level may switch on more than it switches off: level 11 trades "Drop" for "DropComplete" and
// "BridgeComplete".
const std::vector<Row> kStage2 = {
    {{"Sweets"}, {"SweetsComplete"}}, {{"Candy"}, {"CandyComplete"}},     {{"Burger"}, {"BurgerComplete"}},
    {{"Pizza"}, {"PizzaComplete"}},   {{"Bowling"}, {"BowlingComplete"}}, {{"Dunk"}, {"DunkComplete"}},
    {{"Wheel"}, {"WheelComplete"}},   {{"Donkey"}, {"DonkeyComplete"}},   {{"Merry"}, {"MerryComplete"}},
    {{"Coaster"}, {"CoasterComplete"}}, {{"Drop"}, {"DropComplete", "BridgeComplete"}}, {{"Pig"}, {"PigComplete"}},
    {{"Craft"}, {"CraftComplete"}},   {{"Ticket"}, {"TicketComplete", "CannonComplete"}},
};

const std::vector<Row> kStage3 = {
    {{}, {"Tent"}},      {{}, {"Breakfast"}},  {{}, {"GameDrive"}},          {{}, {"Lion"}},
    {{}, {"Owls"}},      {{}, {"Giraffe"}},    {{}, {"Eagle"}},              {{}, {"Shield"}},
    {{}, {"Hippo1", "Hippo2"}}, {{}, {"Croc1", "Croc2"}}, {{}, {"Baboon1", "Baboon2"}}, {{}, {"Picnic"}},
    {{}, {"Buck1", "Buck2"}}, {{}, {"Elephant1", "Elephant2"}}, {{}, {"TreeHouse"}}, {{}, {"Hyena"}},
    {{}, {"Tea"}},       {{}, {"Cheetah"}},    {{}, {"Dungbeetle"}},         {{}, {"Rhino"}},
};

// The number in a "MapLine" name is not the level: level 10 shows "MapLine7", and level 5 has no
// line.
const std::vector<Row> kStage4 = {
    {{}, {"Planning1", "MapLine0"}}, {{}, {"Planning2", "MapLine1"}}, {{}, {"Passport", "MapLine2"}},
    {{}, {"Plane", "MapLine3"}},     {{}, {"Zanzibar"}},              {{}, {"Masiahut", "MapLine5"}},
    {{}, {"Train", "MapLine6"}},     {{}, {"Camel"}},                 {{}, {"Egypt"}},
    {{}, {"Boat", "MapLine7"}},      {{}, {"Polar"}},                 {{}, {"Whale", "MapLine8"}},
    {{}, {"Panama"}},                {{}, {"Machapichu"}},            {{}, {"Amazon", "Rain", "MapLine9"}},
    {{}, {"NewMexico", "MapLine10"}}, {{}, {"Rodeo"}},                {{}, {"Tokyo"}},
    {{}, {"Sushi"}},                 {{}, {"Luggage", "MapLine11"}},  {{}, {"Austria"}},
    {{}, {"Advental", "Plane1", "MapLine12"}}, {{}, {"DiaryHome", "Plane2"}},
};

}  // namespace

const std::vector<LevelPictures>& MapPictureTable(int stage) {
    // Static so that the returned reference stays valid; stage 0 or 5 gets this empty table, so
    // check the size before indexing.
    static const std::vector<Row> kNone;
    switch (stage) {
        case 1: return kStage1;
        case 2: return kStage2;
        case 3: return kStage3;
        case 4: return kStage4;
        default: return kNone;
    }
}

}  // namespace Quendle::Container

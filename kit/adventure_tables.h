// The sample adventure's item, spell and monster tables, and the names by
// which its maps point into them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/records.h"

namespace kit {

// Items, in table order. The first nine are what the shop sells.
enum Item : int16_t {
    kShortSword,
    kOakStaff,
    kBuckler,
    kLeatherJerkin,
    kQuiltedRobe,
    kIronCap,
    kLantern,
    kLute,
    kHerbSatchel,
    // sold by the armourer and the fletcher
    kChainShirt,
    kKiteShield,
    kLongsword,
    kLeatherGloves,
    kHuntingBow,
    kArrows,
    kThrowingKnives,
    kFireFlask,
    // the quest
    kReevesWrit,
    kIronKey,
    kEmberheart,
    // found on the way
    kSilverFlute,
    kJadeHound,
    kMistIdol,
    kRingOfWarding,
    kRingOfMending,
    kWandOfSparks,
    kWandOfSlumber,
    kWandOfEmbers,
    kTruthglass,
    kYewLongbow,
    kBarbedArrows,
    kVenomDagger,
    kWardensMaul,
    kKnightsHelm,
    kPlateHarness,
    kMagesMantle,
    kShadowCloak,
    kMonksWraps,
    kGauntletsOfMight,
    kTowerShield,
    kDrakefang,
    kFeatherToken,
    kBellOfWarding,
    kOilOfSight,
    kItemCount
};

// Spells, school by school and level by level.
enum Spell : int16_t {
    // Conjurer
    kGlimmer,
    kFlameDart,
    kMendWounds,
    kCinderSpray,
    kCallHound,
    kCureVenom,
    kBlazingRing,
    kRenewal,
    kStoneSkin,
    kSunfire,
    // Magician
    kUnspring,
    kKeenEye,
    kSeekHidden,
    kUnveil,
    kSlumber,
    kMusesGift,
    kFarSight,
    kWard,
    kHoldFoe,
    kClearMind,
    kPhaseStep,
    kUnbinding,
    kDeepSlumber,
    // Sorcerer
    kChillTouch,
    kFalter,
    kVenomCloud,
    kShadowBolt,
    kDread,
    kWither,
    kYearsTouch,
    kStoneGaze,
    kCreepingRot,
    kDoomword,
    // Wizard
    kStormBolt,
    kBattleFocus,
    kRestore,
    kUnstone,
    kRaiseDead,
    kConjurePhantom,
    kTempest,
    // Archmage
    kCleanseSoul,
    kFreeLimbs,
    kEverlight,
    kYouth,
    kBulwark,
    kDominate,
    kNullify,
    kAnnihilate,
    kSpellCount
};

// Monsters. Those of level 0 to 3 wander the maps of that difficulty; the
// rest come only where a special square calls them.
enum Monster : int16_t {
    // level 0: the town's alleys at night
    kCutpurse,
    kBrawler,
    kSellsword,
    kMangyCur,
    // level 1: the cistern
    kGiantRat,
    kCisternOoze,
    kGoblinSneak,
    kSkeleton,
    kCaveSpider,
    kHedgeMage,
    kMadHermit,
    // level 2: the moor
    kMoorWolf,
    kOrcRaider,
    kBogLizard,
    kPoacher,
    kFenWraith,
    kGnomeRascal,
    kMadPiper,
    kWeepingMaid,
    kMistKnight,
    // level 3: the keep
    kDusksSentry,
    kOgre,
    kShadowAdept,
    kStoneWarden,
    kHexer,
    kGaoler,
    // called by special squares, spells and items
    kRatMother,
    kAsh,
    kSpiritHound,
    kPhantomGuard,
    kMageOrla,
    kMagisterDusk,
    kDreadDrake,
    kBogTroll,
    kGriffin,
    kHillGiant,
    kMarshDrake,
    kEmberDrake,
    kHornedBrute,
    kNightBlade,
    kVampire,
    kBitingChest,
    kPhantomSage,
    kMonsterCount
};

// The names that special squares compare with the party's members.
constexpr const char* kAshName = "Ash";
constexpr const char* kOrlaName = "Mage Orla";

std::vector<ITEM> adventure_items();
std::vector<SPELL> adventure_spells();
std::vector<MONSTER> adventure_monsters();

}  // namespace kit

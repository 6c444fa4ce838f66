#pragma once
// The game's words for --script: the conditions a script can wait for and the commands it can
// run (see engine/input/PointerScript.h for the language).
//
//   login          the menu's play buttons are awake (the server's login has answered)
//   menu           the menu is on screen, no scene load running, no popup over it
//   battle         a battle is being played: no load, no popup, no ad over it
//   popup-NAME     that popup is shown (popup-victory, popup-gameover, popup-setting, ...)
//   no-popup       no popup is shown
//   victory-ready  the victory popup's count has ended and its buttons are awake
//   battle-over    the victory or the game-over popup is shown
//   ad / no-ad     a stand-in video or interstitial card is / is not on screen
//   autoplay-done  the battle handed to the bot has ended
//
//   run autoplay-battle   hands the battle on screen to the autoplay pilot until it ends (the
//                         end popup is left to the script)
//   run autoplay-stop     takes the battle back from the bot (its pointer is let go)
//   run show-popup-NAME   shows that popup as a scene would (the rating dialog has no button)
namespace nock {
class Engine;
}

void InstallScriptHooks(nock::Engine& engine);

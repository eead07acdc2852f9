#pragma once

#include "host/HostApp.h"
#include "platform/window/Window.h"
#include "support/FakeCard.h"
#include "support/TempDir.h"
#include "view/PELView.h"

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// A host, a card and a kit for views of the module, in a temporary current
// directory where a view's settings file "pel.dat" lands. The devices are
// the fakes that record what was asked unless a fixture names others; a
// card that takes a folder keeps its channel table in this one. Card may
// be a std::unique_ptr to the card, for fixtures that swap it.
//
// What differs between fixtures is set on the host before a view is made:
// the device code (host.Context()), the front end's Ui (host.SetUi), and
// whether the host reads and writes a configuration file in the folder.
// A fixture declares the view it keeps after its own Ui and window, so
// that the view is closed first, while they and the devices still live.
template <typename Card = FakeCard, typename Kit = FakeKit>
class HostedView {
public:
    HostedView() : HostedView(std::string()) {}
    // configFile: the host's configuration file in the folder, or none
    // when empty; cardArgs follow the folder for a card that takes one.
    template <typename... CardArgs>
    explicit HostedView(const std::string& configFile, CardArgs&&... cardArgs)
        : host(configFile.empty() ? std::string() : (dir.Path() / configFile).string()),
          card(MakeCard(std::forward<CardArgs>(cardArgs)...))
    {
    }
    HostedView(const HostedView&) = delete;
    HostedView& operator=(const HostedView&) = delete;

    // A view on the host and its devices, as the host's template makes one.
    std::unique_ptr<CPELView> MakeView()
    {
        host.SetDevices(Driver(), &kit);
        return std::make_unique<CPELView>(host);
    }

    // A view in a window after its initial update, as a front end opens one.
    std::unique_ptr<CPELView> OpenView(platform::Window& window)
    {
        std::unique_ptr<CPELView> opened = MakeView();
        opened->AttachWindow(&window);
        opened->OnInitialUpdate();
        return opened;
    }

    TempCurrentDir dir;
    host::HostApp host;
    Card card;
    Kit kit;

private:
    template <typename T>
    struct Owned : std::false_type {};
    template <typename T>
    struct Owned<std::unique_ptr<T>> : std::true_type {
        using Type = T;
    };

    template <typename... CardArgs>
    Card MakeCard(CardArgs&&... cardArgs) const
    {
        if constexpr (Owned<Card>::value)
            return std::make_unique<typename Owned<Card>::Type>(dir.Path().string(),
                                                                std::forward<CardArgs>(cardArgs)...);
        else if constexpr (std::is_constructible_v<Card, std::string, CardArgs...>)
            return Card(dir.Path().string(), std::forward<CardArgs>(cardArgs)...);
        else
            return Card(std::forward<CardArgs>(cardArgs)...);
    }

    drivers::CardDriver* Driver()
    {
        if constexpr (Owned<Card>::value)
            return card.get();
        else
            return &card;
    }
};

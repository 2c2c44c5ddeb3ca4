#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GraphicsTestSupport.h"
#include "core/Quarvel2.h"
#include "editor/EditorLayout.h"
#include "framework/platform/IGraphicsNoContext.h"

// A fresh plug-in in a throw-away product folder, with a folder of test bitmaps, whose editor
// a test opens as a host's attach does: on the headless back end (or one whose drawing context
// fails), with the product's graphics maker and layout and the given common controls.
class EditorTestFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char templ[] = "/tmp/qv-editor-XXXXXX";
    dataHome = mkdtemp(templ);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    plug = std::make_unique<Quarvel2>();
    plug->OnParamReset(kReset);
  }

  void TearDown() override
  {
    plug->CloseWindow();
    plug.reset();
    std::filesystem::remove_all(dataHome);
  }

  void OpenWith(const CommonControlsBuilder& common, bool withContext = true)
  {
    plug->mMakeGraphicsFunc = [this, withContext] {
      return CreateEditorGraphics(*plug, [this, withContext](IEditorDelegate& dlg, int w, int h, int fps, float scale) {
        IGraphicsHeadless* g = withContext ? new IGraphicsHeadless(dlg, w, h, fps, scale)
                                           : new IGraphicsNoContext(dlg, w, h, fps, scale);
        g->SetResourcePath(res.Path());
        graphics = g;
        return static_cast<IGraphics*>(g);
      });
    };
    plug->mLayoutFunc = [this, common](IGraphics* g) { LayoutEditor(*plug, g, common); };
    plug->OpenWindow(nullptr);
  }

  std::string dataHome;
  TestResources res;
  std::unique_ptr<Quarvel2> plug;
  IGraphicsHeadless* graphics = nullptr;
};

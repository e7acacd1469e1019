#pragma once

// The declarative UI layer in one include, for screens.
#include <UI/Animation.h>
#include <UI/AnyView.h>
#include <UI/Binding.h>
#include <UI/Button.h>
#include <UI/Environment.h>
#include <UI/GeometryReader.h>
#include <UI/ImageView.h>
#include <UI/LazyStacks.h>
#include <UI/Lifecycle.h>
#include <UI/Lists.h>
#include <UI/Markdown.h>
#include <UI/Modifiers.h>
#include <UI/NodeAnimator.h>
#include <UI/OpenURL.h>
#include <UI/Preferences.h>
#include <UI/ScrollView.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/State.h>
#include <UI/StateObject.h>
#include <UI/Text.h>
#include <UI/TextFields.h>
#include <UI/Transaction.h>
#include <UI/Transition.h>
#include <UI/ViewHost.h>

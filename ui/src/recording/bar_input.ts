import { matchStoredWindow, readWindows } from './capture_targets';
import { type EnterKey, enterKeyMode } from './record_modes';
import type { RecorderBarModel } from './recorder_bar_model';
import { isShortcutAction, type ShortcutAction } from './recorder_bar_state';
import type { ScreenshotTools } from './screenshot_tools';

/** Arms a shortcut's action: the bar waits for the same shortcut again, Enter or the confirm button. */
export async function armAction(bar: RecorderBarModel, tools: ScreenshotTools, action: ShortcutAction): Promise<void> {
  bar.update({ armed: action, pendingTarget: null, waitingRecordMode: null });
  bar.showMessage(null);
  if (action !== 'record') return tools.armScreenshot(action);
  bar.setView('record');
  const { prefs, chosenWindow, recordMode } = bar.state;
  if (prefs.sourceKind === 'area') {
    bar.update({ waitingRecordMode: recordMode });
    await bar.chooseAreaSource();
  } else if (prefs.sourceKind === 'window' && chosenWindow === null) {
    const match = matchStoredWindow(readWindows(await bar.services().api.listWindows().catch(() => null)), prefs.window);
    if (match !== undefined) bar.update({ chosenWindow: match });
  }
}

/** "global-shortcut": what each action does depends on the bar's state. */
export async function handleShortcut(
  bar: RecorderBarModel,
  tools: ScreenshotTools,
  name: string,
  immediate: boolean,
): Promise<void> {
  if (!isShortcutAction(name)) return;
  const action = name;
  const blocked = bar.busy;
  const recording = bar.controller.current().state.kind === 'recording';
  if (action === 'toggle-recorder') {
    if (bar.active || bar.countdown.running || blocked) return;
    bar.clearArmed();
    return bar.closeRecorderBar();
  }
  if (action === 'record') {
    if (blocked) return;
    if (recording) return bar.stopAndFinish();
    if (bar.countdown.running) return bar.cancelCountdown();
    if (!immediate) {
      if (bar.state.armed === 'record') return bar.recordWithCountdown(bar.state.recordMode);
      return armAction(bar, tools, 'record');
    }
    bar.setView('record');
    await bar.services().api.showRecorder('record').catch(() => undefined);
    return bar.recordWithCountdown(bar.state.recordMode);
  }
  if (bar.countdown.running) return bar.cancelCountdown();
  if (immediate || bar.active || blocked) return tools.captureNow(action);
  if (bar.state.armed === action) return tools.confirmArmed();
  return armAction(bar, tools, action);
}

/** What a key handler needs of a keyboard event beyond the Enter fields. */
export interface BarKey extends EnterKey {
  /** The key went to a select, input or text area. */
  readonly inField: boolean;
  /** The key is an open menu's (it went there, or the menu chose an item with Enter or closed on Escape). */
  readonly handled: boolean;
}

/** The bar's Enter and Escape; true when the key was used. */
export function handleBarKey(bar: RecorderBarModel, tools: ScreenshotTools, key: BarKey): boolean {
  if (bar.active || bar.busy || key.handled) return false;
  const { state } = bar;
  const modes = bar.recordModes();
  const os = bar.services().os;
  if (key.key === 'Escape' && state.areaSettingsOpen) {
    bar.update({ areaSettingsOpen: false });
    return true;
  }
  if (state.pickerOpen && !key.inField && (key.key === 'Enter' || key.key === 'Escape')) {
    if (key.key === 'Escape') {
      bar.services().cancelAreaPicker();
      return true;
    }
    if (state.pickerPurpose === 'record' && state.armed === 'record') {
      const mode = enterKeyMode(key, modes, os, state.recordMode);
      if (mode !== null) bar.recordWithCountdown(mode);
      return mode !== null;
    }
    bar.services().confirmAreaPicker();
    return true;
  }
  if (key.key === 'Escape') {
    if (bar.countdown.running) bar.cancelCountdown();
    else if (state.armed !== null) void bar.cancelArmed();
    else void bar.closeRecorderBar();
    return true;
  }
  if (key.key !== 'Enter' || key.inField) return false;
  if (state.view === 'screenshot') {
    if (key.repeat || state.pendingTarget === null) return false;
    void tools.confirmArmed();
    return true;
  }
  if (state.permission === false || modes.length === 0) return false;
  const mode = enterKeyMode(key, modes, os, state.armed === 'record' ? state.recordMode : null);
  if (mode === null) return false;
  bar.recordWithCountdown(mode);
  return true;
}

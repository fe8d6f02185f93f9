import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SafeStorage } from '../common/safe_storage';
import { MemoryStorage } from '../common/testing/memory_storage';
import { createAreaCommands } from './area_commands';
import { AreaSettingsActions } from './area_settings_actions';
import { handleBarKey, handleShortcut } from './bar_input';
import { readSourceNotice, RecorderBarModel } from './recorder_bar_model';
import type { BarCommands, BarServices } from './recorder_bar_services';
import { RecordingController } from './recording_controller';
import { ScreenshotTools } from './screenshot_tools';
import { KEYS_NOT_HEARD } from './keystroke_settings';

const display = { id: 7, x: 0, y: 0, width: 1280, height: 800, isMain: true, isBuiltin: false, hasPointer: true };

function harness(stored: Record<string, string> = {}) {
  const calls: string[] = [];
  const memory = new MemoryStorage(stored);
  const storage = new SafeStorage(() => memory);
  const replies: Partial<Record<keyof BarCommands, unknown>> = {
    screenPermission: true,
    listDisplays: [display],
    listWindows: [],
    listMicrophones: [],
    keystrokeSettings: { settings: { capture: 'off' }, permission: true },
  };
  const api = new Proxy({} as BarCommands, {
    get: (_target, name: string) => (...args: unknown[]) => {
      calls.push(args.length > 0 ? `${name} ${JSON.stringify(args)}` : name);
      const reply = replies[name as keyof BarCommands];
      return reply instanceof Error ? Promise.reject(reply.message) : Promise.resolve(reply ?? null);
    },
  });
  const services: BarServices = {
    api,
    modes: { storage, write: (key, text) => void storage.write(key, text) },
    os: 'macos',
    features: {},
    teleprompterFeature: true,
    listCameras: () => Promise.resolve([]),
    sendCountdownValue: (value) => calls.push(`countdown-value ${value}`),
    confirmAreaPicker: () => calls.push('area-confirm'),
    cancelAreaPicker: () => calls.push('area-cancel'),
    sendTeleprompterStatus: () => undefined,
    requestTeleprompterSave: () => Promise.resolve(),
    confirm: () => true,
    setTimer: (callback, ms) => setTimeout(callback, ms),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    now: () => new Date(2026, 11, 17, 5, 6, 7),
  };
  const controller = new RecordingController({
    api: {
      recordingState: () => Promise.resolve(null),
      screenPermission: () => Promise.resolve(true),
      requestScreenPermission: () => Promise.resolve(true),
      startRecording: (options) => {
        calls.push(`start_recording ${JSON.stringify(options)}`);
        return Promise.resolve({ id: 'p1' });
      },
      stopRecording: () => Promise.resolve(null),
      pauseRecording: () => Promise.resolve(null),
      resumeRecording: () => Promise.resolve(null),
      discardRecording: () => Promise.resolve(null),
      getProject: () => Promise.resolve(null),
      dropCameraLayer: () => Promise.resolve(null),
    },
    sendCameraCommand: () => Promise.resolve({ ok: true }),
    probeCamera: () => Promise.resolve(),
    now: () => 0,
    warn: () => undefined,
  });
  const bar = new RecorderBarModel(services, controller);
  const tools = new ScreenshotTools(bar, services);
  return { bar, tools, calls, replies, memory, storage };
}

const enter = { key: 'Enter', repeat: false, isComposing: false, shiftKey: false, altKey: false, ctrlKey: false, metaKey: false, inField: false, handled: false };

describe('the recorder bar', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('records the display under the pointer after the record self-timer', async () => {
    const { bar, calls } = harness();
    await bar.refresh();
    bar.recordWithCountdown('studio');
    expect(calls).toContain('showCountdown [{"kind":"display","displayId":7},3]');
    expect(bar.state.countdown).toEqual({ value: 3, kind: 'record', mode: 'studio' });
    bar.countdownShown();
    await vi.advanceTimersByTimeAsync(3200);
    expect(calls.find((call) => call.startsWith('start_recording'))).toBe(
      'start_recording {"source":{"kind":"display","displayId":7},"title":"Screen recording","microphone":true,"systemAudio":false,"camera":false,"clickHighlights":true,"quick":false}',
    );
    expect(bar.controller.current().state.kind).toBe('recording');
  });

  it('records the screen alone while no sound server answers, keeping the chosen microphone', async () => {
    const { bar, calls, replies } = harness({ 'vantorix-recorder-bar': '{"micId":"","systemAudio":true}' });
    replies.soundCaptureStatus = { available: false, reason: 'No sound server answers (PulseAudio or PipeWire)' };
    await bar.refresh();
    expect(bar.state.soundUnavailable).toBe('No sound server answers (PulseAudio or PipeWire)');
    bar.recordWithCountdown('quick');
    bar.countdownShown();
    await vi.advanceTimersByTimeAsync(3200);
    const started = calls.find((call) => call.startsWith('start_recording')) ?? '';
    expect(started).toContain('"microphone":false');
    expect(started).toContain('"systemAudio":false');
    expect(started).not.toContain('microphoneDeviceId');
    expect(bar.state.prefs.micId).toBe('');
    expect(bar.state.prefs.systemAudio).toBe(true);

    replies.soundCaptureStatus = { available: true, reason: null };
    await bar.refresh();
    expect(bar.state.soundUnavailable).toBeNull();
  });

  it('keeps a failed start\'s sentence as a notice until dismissed or the next recording', async () => {
    const { bar } = harness({ 'vantorix-self-timer': '{"record":0,"screenshot":0}' });
    await bar.refresh();
    const startRecording = vi
      .spyOn(bar.controller, 'start')
      .mockRejectedValueOnce('Microphone capture is unavailable: no sound server answers (PulseAudio or PipeWire)');
    bar.recordWithCountdown('quick');
    await vi.advanceTimersByTimeAsync(10_000);
    expect(bar.state.notice).toBe('Microphone capture is unavailable: no sound server answers (PulseAudio or PipeWire)');
    startRecording.mockResolvedValueOnce(undefined);
    bar.recordWithCountdown('quick');
    await vi.advanceTimersByTimeAsync(0);
    expect(bar.state.notice).toBeNull();
    bar.showNotice(readSourceNotice({ message: 'Recording without the microphone.' }));
    expect(bar.state.notice).toBe('Recording without the microphone.');
    bar.showNotice(null);
    expect(bar.state.notice).toBeNull();
    expect(readSourceNotice({ message: 3 })).toBeNull();
  });

  it('starts a quick recording at once with a timer of 0, named after the time', async () => {
    const { bar, calls } = harness({ 'vantorix-self-timer': '{"record":0,"screenshot":0}' });
    await bar.refresh();
    bar.recordWithCountdown('gif');
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.some((call) => call.startsWith('showCountdown'))).toBe(false);
    expect(calls.find((call) => call.startsWith('start_recording'))).toContain('"title":"Vantorix GIF 2026-12-17 at 05.06.07"');
  });

  it.each([
    ['window', '{"sourceKind":"window","window":{"appName":"Editor","title":""}}', 'Choose a window to record'],
    ['area', '{"sourceKind":"area"}', 'Select an area to record'],
  ])('refuses a %s source without its target', async (_kind, prefs, message) => {
    const { bar, calls } = harness({ 'vantorix-recorder-bar': prefs });
    bar.recordWithCountdown('quick');
    expect(bar.state.message).toBe(message);
    expect(calls.some((call) => call.startsWith('showCountdown'))).toBe(false);
    await vi.advanceTimersByTimeAsync(7000);
    expect(bar.state.message).toBeNull();
  });

  it('cancels the countdown when a mode is pressed during it', async () => {
    const { bar, calls } = harness();
    await bar.refresh();
    bar.recordWithCountdown('studio');
    await vi.advanceTimersByTimeAsync(1000);
    bar.recordWithCountdown('quick');
    await vi.advanceTimersByTimeAsync(5000);
    expect(calls).toContain('hideCountdown');
    expect(calls.some((call) => call.startsWith('start_recording'))).toBe(false);
    expect(bar.state.countdown).toBeNull();
  });

  it('falls back to the display when the stored window is gone', async () => {
    const { bar } = harness({ 'vantorix-recorder-bar': '{"sourceKind":"window","window":{"appName":"Mail","title":"Inbox"}}' });
    await bar.shown(null);
    expect(bar.state.prefs.sourceKind).toBe('display');
  });

  it('arms a fullscreen screenshot on the first shortcut and captures on the second; Escape closes', async () => {
    const { bar, tools, calls } = harness();
    await handleShortcut(bar, tools, 'capture-screen', false);
    expect(bar.state).toMatchObject({ view: 'screenshot', armed: 'capture-screen', pendingTarget: { kind: 'display', displayId: 7 } });
    await handleShortcut(bar, tools, 'capture-screen', false);
    await vi.advanceTimersByTimeAsync(200);
    expect(calls.find((call) => call.startsWith('takeScreenshot'))).toBe(
      'takeScreenshot [{"kind":"display","displayId":7},"Vantorix Screenshot 2026-12-17 at 05.06.07"]',
    );
    await handleShortcut(bar, tools, 'capture-screen', false);
    calls.length = 0;
    expect(handleBarKey(bar, tools, { ...enter, key: 'Escape' })).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(calls).toEqual(['hideCameraPreview', 'hideRecorder']);
    expect(bar.state.armed).toBeNull();
  });

  it('counts the self-timer screenshot down for 5 s when its timer is 0', async () => {
    const { bar, tools, calls } = harness();
    await handleShortcut(bar, tools, 'self-timer', true);
    expect(calls).toContain('showCountdown [{"kind":"display","displayId":7},5]');
  });

  it('records the highlighted mode with Enter, and ⌥↩ records a GIF', async () => {
    const { bar, tools } = harness({ 'vantorix-self-timer': '{"record":0}', 'vantorix-last-record-mode': 'quick' });
    await bar.refresh();
    expect(handleBarKey(bar, tools, { ...enter, altKey: true })).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(bar.state.recordMode).toBe('gif');
    expect(bar.controller.current().state.kind).toBe('recording');
  });

  it('leaves Enter and Escape that an open menu took: no recording starts and the bar stays', async () => {
    const { bar, tools, calls } = harness({ 'vantorix-self-timer': '{"record":0}' });
    await bar.refresh();
    calls.length = 0;
    for (const key of ['Enter', 'Escape']) {
      expect(handleBarKey(bar, tools, { ...enter, key, handled: true })).toBe(false);
    }
    await vi.advanceTimersByTimeAsync(0);
    expect(calls).toEqual([]);
    expect(bar.controller.current().state.kind).not.toBe('recording');
    // The same Enter, not taken, records.
    expect(handleBarKey(bar, tools, enter)).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(bar.controller.current().state.kind).toBe('recording');
  });

  it('follows the pickers\' state, merging a settings change of the api into it', () => {
    const { bar } = harness();
    const area = { displayId: 7, x: 10, y: 20, width: 300, height: 200 };
    bar.areaState({ area, pickerOpen: true, ratio: 'free', source: 'area-picker-7' });
    expect([bar.state.pickerOpen, bar.state.openArea]).toEqual([true, area]);
    bar.areaState({ ratio: '1:1', exactSize: { width: 640, height: 480 }, area: null, pickerOpen: false, source: 'api' });
    expect(bar.state.pickerOpen).toBe(true);
    expect(bar.state.openArea).toEqual({ ...area, pixelWidth: 640, pixelHeight: 480 });
    bar.areaState({ area: null, pickerOpen: false, source: 'area-picker-7' });
    expect([bar.state.pickerOpen, bar.state.openArea]).toEqual([false, null]);
  });

  it('ignores unknown shortcut actions and shortcuts of bad payloads', async () => {
    const { bar, tools, calls } = harness();
    await handleShortcut(bar, tools, 'launch-rockets', true);
    expect(calls).toEqual([]);
    expect(bar.state.armed).toBeNull();
  });

  it('restores the keystroke mode and shows the failure when it cannot be saved', async () => {
    const { bar, replies } = harness();
    await bar.refresh();
    replies.saveKeystrokeSettings = new Error('Settings are unavailable');
    await bar.toggleKeystrokes();
    expect(bar.state.keystrokeMode).toBe('off');
    expect(bar.state.message).toBe('Settings are unavailable');
  });

  it('names the cause, and opens nothing, when keys cannot be heard', async () => {
    const { bar, replies, calls, memory } = harness();
    await bar.refresh();
    replies.saveKeystrokeSettings = { settings: { capture: 'shortcuts' }, permission: false };
    await bar.toggleKeystrokes();
    expect(bar.state).toMatchObject({ keystrokeMode: 'shortcuts', message: KEYS_NOT_HEARD });
    expect(calls.filter((call) => call.startsWith('openPrivacySettings'))).toEqual([]);
    replies.saveKeystrokeSettings = { settings: { capture: 'off' }, permission: true };
    await bar.toggleKeystrokes();
    expect(memory.items.get('vantorix-last-key-capture')).toBe('shortcuts');
  });
});

describe('the area settings panel of the bar', () => {
  const area = { displayId: 7, x: 100, y: 80, width: 400, height: 300 };

  function panel(stored: Record<string, string> = {}) {
    const parts = harness({ 'vantorix-recorder-bar': JSON.stringify({ sourceKind: 'area', area }), ...stored });
    const announced: unknown[] = [];
    const areaStorage = { text: (key: string) => parts.storage.text(key), write: (key: string, text: string) => void parts.storage.write(key, text) };
    const actions = new AreaSettingsActions(parts.bar, {
      commands: createAreaCommands(areaStorage, (_event, payload) => announced.push(payload)),
      storage: areaStorage,
      resizeOpenArea: (size) => parts.calls.push(`area-resize ${JSON.stringify(size)}`),
    });
    parts.bar.update({ displays: [display] });
    return { ...parts, actions, announced };
  }

  it('closes with Escape before anything else in the bar', () => {
    const { bar, tools, actions, calls } = panel();
    actions.toggle();
    expect(bar.state.areaSettingsOpen).toBe(true);
    expect(handleBarKey(bar, tools, { ...enter, key: 'Escape' })).toBe(true);
    expect(bar.state.areaSettingsOpen).toBe(false);
    expect(calls).not.toContain('hideRecorder');
  });

  it('resizes the stored area to a size preset while the picker is closed, and remembers both', () => {
    const { bar, actions, announced, memory } = panel();
    actions.lockTo({ width: 1280, height: 720 });
    expect(bar.state.prefs.area).toEqual({ ...area, width: 1280, height: 720, x: 0, y: 80, pixelWidth: 1280, pixelHeight: 720 });
    expect(bar.state.areaState?.exactSize).toEqual({ width: 1280, height: 720 });
    expect(announced).toEqual([expect.objectContaining({ source: 'api', exactSize: { width: 1280, height: 720 } })]);
    expect(JSON.parse(memory.items.get('vantorix-area-last') ?? 'null')).toMatchObject({ area: { width: 1280, height: 720 } });
    actions.toggleLock();
    expect(bar.state.areaState?.exactSize).toBeNull();
  });

  it('sends a typed size to the open picker instead of touching the stored area', () => {
    const { bar, actions, calls } = panel();
    bar.areaState({ source: 'area-picker-1', ...defaultState(), area: { ...area, width: 500, height: 500 }, pickerOpen: true, scale: 1 });
    actions.chooseRatio('16:9');
    actions.typeSize('width', 800);
    expect(calls).toContain('area-resize {"width":800,"height":450}');
    expect(bar.state.prefs.area).toEqual(area);
  });
});

function defaultState() {
  return { ratio: 'free', customRatio: { width: 3, height: 2 }, exactSize: null, quickCapture: false };
}

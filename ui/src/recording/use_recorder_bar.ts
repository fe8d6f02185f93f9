import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { is_editable_element, is_in_open_layer } from '../common/typing_target';
import { app_config } from '../desktop/app_config';
import { useWindowServices } from '../desktop/window_context';
import { createAreaCommands } from './area_commands';
import { AreaSettingsActions } from './area_settings_actions';
import { handleBarKey, handleShortcut } from './bar_input';
import { readArea, readWindows } from './capture_targets';
import { type CameraChannel, sendCameraCommand } from './camera_commands';
import { SELF_TIMER_KEY } from './record_modes';
import { COUNTDOWN_SHOWN_EVENT } from './countdown_events';
import { readSourceNotice, RECORDING_SOURCE_NOTICE_EVENT, RecorderBarModel } from './recorder_bar_model';
import type { BarServices } from './recorder_bar_services';
import { barWindowSize } from './recorder_bar_state';
import { RecordingController } from './recording_controller';
import { ScreenshotTools } from './screenshot_tools';
import { onTeleprompterNotice, requestTeleprompterSave, sendTeleprompterStatus } from './teleprompter_events';

const browserTimer = {
  setTimer: (callback: () => void, ms: number) => window.setTimeout(callback, ms),
  clearTimer: (handle: unknown) => window.clearTimeout(handle as number),
};

async function listCameras() {
  const devices = await navigator.mediaDevices.enumerateDevices();
  return devices
    .filter((device) => device.kind === 'videoinput')
    .map((device) => ({ deviceId: device.deviceId, label: device.label }));
}

async function probeCamera(deviceId: string): Promise<void> {
  const stream = await navigator.mediaDevices.getUserMedia({
    video: deviceId === '' ? true : { deviceId: { exact: deviceId } },
    audio: false,
  });
  for (const track of stream.getTracks()) track.stop();
}

/** The recorder bar of this window: its model, tools and every event it follows. */
export function useRecorderBar() {
  const services = useWindowServices();
  const { desktop_api: api, bridge, listeners, platform, capturePrefs } = services;
  const [parts] = useState(() => {
    const channel: CameraChannel = {
      windowExists: async (label) => (await api.windowExists(label)) === true,
      listen: (event, handler) => bridge.listen(event, (message) => handler(message.payload)),
      emitTo: (label, event, payload) => bridge.emitTo(label, event, payload),
      randomId: () => crypto.randomUUID(),
      setTimer: browserTimer.setTimer,
      clearTimer: browserTimer.clearTimer,
      setRepeat: (callback, ms) => window.setInterval(callback, ms),
      clearRepeat: (handle) => window.clearInterval(handle as number),
    };
    const controller = new RecordingController({
      api,
      sendCameraCommand: (command, timeoutMs) => sendCameraCommand(channel, command, timeoutMs),
      probeCamera,
      now: () => Date.now(),
      warn: (text) => console.warn(text),
    });
    const barServices: BarServices = {
      api,
      modes: { storage: capturePrefs.storage, write: (key, text) => capturePrefs.write_capture_pref(key, text) },
      os: platform.os,
      features: platform.features,
      teleprompterFeature: app_config.features.teleprompter,
      listCameras,
      sendCountdownValue: (value) => void api.setCountdownValue(value),
      confirmAreaPicker: () => void api.confirmAreaPicker().catch(() => undefined),
      cancelAreaPicker: () => void api.cancelAreaPicker().catch(() => undefined),
      sendTeleprompterStatus: (status) => sendTeleprompterStatus(bridge, status),
      requestTeleprompterSave: (projectId) => requestTeleprompterSave(bridge, projectId),
      confirm: (question) => window.confirm(question),
      ...browserTimer,
      now: () => new Date(),
    };
    const bar = new RecorderBarModel(barServices, controller);
    const areaStorage = { text: (key: string) => barServices.modes.storage.text(key), write: barServices.modes.write };
    const areaSettings = new AreaSettingsActions(bar, {
      commands: createAreaCommands(areaStorage, (event, payload) => void bridge.emit(event, payload).catch(() => undefined)),
      storage: areaStorage,
      // Pickers that have just closed miss it; the stored area is then refitted on the next change.
      resizeOpenArea: (size) => void api.resizeOpenArea(size).catch(() => undefined),
    });
    return { bar, controller, tools: new ScreenshotTools(bar, barServices), areaSettings };
  });
  const { bar, controller, tools, areaSettings } = parts;
  const state = useSyncExternalStore(
    (listener) => bar.subscribe(listener),
    () => bar.state,
  );
  const recording = useSyncExternalStore(
    (listener) => controller.subscribe(listener),
    () => controller.current(),
  );

  // Start-up, and the events that refresh the bar.
  useEffect(() => {
    void controller.restore();
    void bar.refresh();
    const refresh = () => void bar.refresh();
    const storageChanged = (event: StorageEvent) => {
      if (event.key === SELF_TIMER_KEY) bar.reloadSelfTimer();
    };
    window.addEventListener('focus', refresh);
    window.addEventListener('storage', storageChanged);
    navigator.mediaDevices?.addEventListener?.('devicechange', refresh);
    const removals = [
      listeners.on_global_shortcut((action, immediate) => void handleShortcut(bar, tools, action, immediate)),
      listeners.on_area_selected((payload) => {
        const area = readArea(payload);
        if (area === null) return;
        void tools.areaSelected(area).then((taken) => {
          if (!taken) bar.recordAreaSelected(area);
        });
      }),
      listeners.on_area_cancelled(() => bar.areaCancelled()),
      listeners.on_area_state((payload) => bar.areaState(payload)),
      listeners.on_window_selected((payload) => {
        const window = readWindows([payload])?.[0];
        if (window !== undefined && !tools.windowSelected(window)) bar.windowSelected(window);
      }),
      bridge.listen('recorder-shown', (message) => {
        const mode = typeof message.payload === 'object' && message.payload !== null ? (message.payload as { mode?: unknown }).mode : null;
        void bar.shown(mode);
      }),
      bridge.listen(COUNTDOWN_SHOWN_EVENT, () => bar.countdownShown()),
      bridge.listen(RECORDING_SOURCE_NOTICE_EVENT, (message) => bar.showNotice(readSourceNotice(message.payload))),
      onTeleprompterNotice(bridge, (kind) => bar.teleprompterNotice(kind)),
    ];
    return () => {
      window.removeEventListener('focus', refresh);
      window.removeEventListener('storage', storageChanged);
      navigator.mediaDevices?.removeEventListener?.('devicechange', refresh);
      for (const removal of removals) void removal.then((unlisten) => unlisten(), () => undefined);
    };
  }, [bar, controller, tools, listeners, bridge]);

  // The camera and the teleprompter follow the face and every showing of the bar.
  useEffect(() => {
    void bar.applyCamera(state.view === 'record' ? bar.state.prefs.cameraId : null);
    if (!bar.services().teleprompterFeature) return;
    const show = state.view === 'record' && bar.state.prefs.prompter;
    (show ? api.showTeleprompter(false) : api.hideTeleprompter()).catch(() => undefined);
  }, [bar, api, state.view, state.shownCount]);

  const status = bar.recordingStatus();
  useEffect(() => {
    sendTeleprompterStatus(bridge, status);
  }, [bridge, status]);

  // Enter and Escape anywhere in the bar, unless what has the focus (an open menu) took them.
  useEffect(() => {
    const keyDown = (event: KeyboardEvent) => {
      const used = handleBarKey(bar, tools, {
        key: event.key,
        repeat: event.repeat,
        isComposing: event.isComposing || event.keyCode === 229,
        shiftKey: event.shiftKey,
        altKey: event.altKey,
        ctrlKey: event.ctrlKey,
        metaKey: event.metaKey,
        inField: is_editable_element(event.target),
        handled: event.defaultPrevented || is_in_open_layer(event.target),
      });
      if (used) event.preventDefault();
    };
    window.addEventListener('keydown', keyDown);
    return () => window.removeEventListener('keydown', keyDown);
  }, [bar, tools]);

  return { bar, tools, areaSettings, state, recording, platform };
}

/** Keeps the bar's window as large as its content, around the window's bottom centre. */
export function useBarWindowSize(setSize: (width: number, height: number) => Promise<unknown>) {
  const content = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = content.current;
    if (element === null) return;
    let last: { width: number; height: number } | null = null;
    const measure = () => {
      const box = element.getBoundingClientRect();
      const size = barWindowSize(box.width, box.height, last);
      if (size === null) return;
      last = size;
      // A bar that keeps its old size is still usable; nothing to tell the user.
      setSize(size.width, size.height).catch(() => undefined);
    };
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    measure();
    return () => observer.disconnect();
  }, [setSize]);
  return content;
}


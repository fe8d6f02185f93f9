import { error_text } from '../common/error_text';
import { captureName } from '../common/format';
import type { ProjectEntry } from '../common/project/project_entry';
import type { AreaSelection } from '../desktop/desktop_api';
import { API_SOURCE } from './area_commands';
import { currentAreaState, restateArea } from './area_settings';
import {
  matchStoredWindow,
  readArea,
  readDisplays,
  readWindows,
  type WindowEntry,
} from './capture_targets';
import { CountdownDriver, type CountdownKind } from './countdown_driver';
import {
  type BarView,
  initialRecordMode,
  initialView,
  modeFromShownEvent,
  RECORD_MODES,
  type RecordMode,
  readSelfTimer,
  setLastRecordMode,
  setLastView,
  writeSelfTimer,
} from './record_modes';
import { loadRecorderBarPrefs, RECORDER_BAR_KEY, type RecorderBarPrefs, resolveRecordSource } from './recorder_bar_prefs';
import type { BarServices } from './recorder_bar_services';
import {
  type Camera,
  isKeystrokeMode,
  type KeystrokeMode,
  type Microphone,
  nextKeystrokeMode,
  type PickerPurpose,
  type RecorderBarState,
} from './recorder_bar_state';
import type { RecordingController, StartOptions } from './recording_controller';
import type { RecordingStatus } from './teleprompter_events';
import { KEYS_NOT_HEARD } from './keystroke_settings';

const MESSAGE_MS = 7000;
const LAST_KEY_CAPTURE_KEY = 'vantorix-last-key-capture';
const SELF_TIMER_FALLBACK_SECONDS = 5;

export const MODE_NOT_AVAILABLE = 'That recording mode is not available yet';
export const KEYSTROKES_UNAVAILABLE = 'Keystroke settings are unavailable';
export const KEYSTROKES_NOT_CHANGED = 'Could not change keystroke recording';
export const DISCARD_QUESTION = 'Discard this recording? It will not be saved.';
export const SOUND_UNAVAILABLE = 'Sound cannot be recorded on this computer';

function readMicrophones(reply: unknown): Microphone[] {
  if (!Array.isArray(reply)) return [];
  return reply.filter(
    (entry): entry is Microphone =>
      typeof entry === 'object' && entry !== null && typeof entry.id === 'string' && typeof entry.name === 'string',
  );
}

/** The reason sound cannot be recorded, from `sound_capture_status`; null when it can or is unknown. */
export function readSoundUnavailable(reply: unknown): string | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const { available, reason } = reply as { available?: unknown; reason?: unknown };
  if (available !== false) return null;
  return typeof reason === 'string' && reason !== '' ? reason : SOUND_UNAVAILABLE;
}

/** Sent by the core when a recording started without a source it asked for. */
export const RECORDING_SOURCE_NOTICE_EVENT = 'recording-source-notice';

export function readSourceNotice(payload: unknown): string | null {
  const message = typeof payload === 'object' && payload !== null ? (payload as { message?: unknown }).message : null;
  return typeof message === 'string' && message !== '' ? message : null;
}

function readKeystrokeReply(reply: unknown): { settings: Record<string, unknown>; permission: unknown } | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const { settings, permission } = reply as Record<string, unknown>;
  if (typeof settings !== 'object' || settings === null) return null;
  return { settings: settings as Record<string, unknown>, permission };
}

function quickPath(reply: unknown): string | null {
  if (typeof reply === 'string') return reply;
  const path = typeof reply === 'object' && reply !== null ? (reply as { path?: unknown }).path : undefined;
  return typeof path === 'string' ? path : null;
}

/**
 * The recorder bar's state and every flow of its two faces: start-up and refresh, record modes
 * with the self-timer, the recording pill, the pickers, the shortcuts and keys. The view draws
 * `state` and calls the actions; the state changes only through `update`.
 */
export class RecorderBarModel {
  state: RecorderBarState;
  private readonly listeners = new Set<() => void>();
  private messageTimer: unknown = null;
  private stoppingMode: RecordMode | null = null;
  readonly countdown: CountdownDriver;

  constructor(
    private readonly bar: BarServices,
    readonly controller: RecordingController,
  ) {
    const prefs = loadRecorderBarPrefs(bar.modes.storage.text(RECORDER_BAR_KEY), bar.teleprompterFeature);
    this.state = {
      prefs,
      view: initialView(bar.modes),
      recordMode: initialRecordMode(bar.modes, this.recordModes()),
      chosenWindow: null,
      displays: [],
      microphones: [],
      soundUnavailable: null,
      cameras: [],
      permission: null,
      permissionAsked: false,
      keystrokeMode: null,
      countdown: null,
      message: null,
      notice: null,
      selfTimer: readSelfTimer(bar.modes),
      shownCount: 0,
      saving: false,
      shooting: false,
      pickerOpen: false,
      openArea: null,
      areaState: currentAreaState({ text: (key) => bar.modes.storage.text(key), write: bar.modes.write }),
      pickerPurpose: null,
      armed: null,
      pendingTarget: null,
      waitingRecordMode: null,
      areaForScreenshot: false,
      scrolling: false,
      windowForScreenshot: false,
      areaSettingsOpen: false,
    };
    this.countdown = new CountdownDriver({
      showCountdown: (source, seconds) => bar.api.showCountdown(source, seconds),
      hideCountdown: () => bar.api.hideCountdown(),
      sendValue: (value) => bar.sendCountdownValue(value),
      changed: (countdown) => this.update({ countdown }),
      setTimer: (callback, ms) => bar.setTimer(callback, ms),
      clearTimer: (handle) => bar.clearTimer(handle),
    });
    controller.subscribe(() => this.notify());
  }

  /** The countdown window shows its first number. */
  countdownShown(): void {
    this.countdown.shown();
  }

  /** The bar's own services, for the input handlers that act on its behalf. */
  services(): BarServices {
    return this.bar;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }

  update(change: Partial<RecorderBarState>): void {
    this.state = { ...this.state, ...change };
    this.notify();
  }

  // ---- derived flags

  recordModes(): readonly RecordMode[] {
    return this.bar.features['recording'] === false ? [] : RECORD_MODES;
  }

  get busy(): boolean {
    const kind = this.controller.current().state.kind;
    return kind === 'starting' || kind === 'stopping' || this.state.saving;
  }

  get active(): boolean {
    const kind = this.controller.current().state.kind;
    return kind === 'recording' || kind === 'stopping' || this.state.saving;
  }

  recordingStatus(): RecordingStatus {
    const state = this.controller.current().state;
    if (state.kind === 'recording') return state.pausedAt === null ? 'recording' : 'paused';
    if (state.kind === 'stopping') return 'stopped';
    return 'ready';
  }

  // ---- messages and preferences

  showMessage(text: string | null): void {
    if (this.messageTimer !== null) this.bar.clearTimer(this.messageTimer);
    this.messageTimer = null;
    this.update({ message: text });
    if (text === null) return;
    this.messageTimer = this.bar.setTimer(() => {
      this.messageTimer = null;
      this.update({ message: null });
    }, MESSAGE_MS);
  }

  /** A notice that stays until it is dismissed or the next recording starts. */
  showNotice(text: string | null): void {
    this.update({ notice: text });
  }

  private fail(error: unknown): void {
    this.showMessage(error_text(error));
  }

  changePrefs(change: Partial<RecorderBarPrefs>): void {
    const prefs = { ...this.state.prefs, ...change };
    this.update({ prefs });
    this.bar.modes.write(RECORDER_BAR_KEY, JSON.stringify(prefs));
  }

  reloadSelfTimer(): void {
    this.update({ selfTimer: readSelfTimer(this.bar.modes) });
  }

  setSelfTimer(kind: CountdownKind, seconds: number): void {
    const timer = { ...this.state.selfTimer, [kind]: seconds };
    this.update({ selfTimer: writeSelfTimer(this.bar.modes, timer) });
  }

  // ---- start-up and refresh

  async refresh(): Promise<void> {
    const { api } = this.bar;
    const displays = (async () => {
      const permission = await api.screenPermission().then(
        (granted) => (typeof granted === 'boolean' ? granted : null),
        () => null,
      );
      this.update({ permission });
      if (permission === true) this.update({ displays: readDisplays(await api.listDisplays().catch(() => [])) });
    })();
    const microphones = api.listMicrophones().then(
      (reply) => this.update({ microphones: readMicrophones(reply) }),
      () => this.update({ microphones: [] }),
    );
    const sound = api.soundCaptureStatus().then(
      (reply) => this.update({ soundUnavailable: readSoundUnavailable(reply) }),
      () => this.update({ soundUnavailable: null }),
    );
    const keystrokes = api.keystrokeSettings().then(
      (reply) => {
        const capture = readKeystrokeReply(reply)?.settings['capture'];
        this.update({ keystrokeMode: isKeystrokeMode(capture) ? capture : null });
      },
      () => this.update({ keystrokeMode: null }),
    );
    const cameras = this.bar.listCameras().then(
      (found: Camera[]) => this.update({ cameras: found }),
      () => undefined,
    );
    await Promise.all([displays, microphones, sound, keystrokes, cameras]);
  }

  /** "recorder-shown": refreshed, set to the face and mode asked for, with nothing armed. */
  async shown(mode: unknown): Promise<void> {
    this.reloadSelfTimer();
    const { view, recordMode } = modeFromShownEvent(mode);
    this.update({
      view: view ?? initialView(this.bar.modes),
      ...(recordMode !== null && this.recordModes().includes(recordMode) ? { recordMode } : {}),
      shownCount: this.state.shownCount + 1,
      armed: null,
      pendingTarget: null,
    });
    await Promise.all([this.refresh(), this.findStoredWindow()]);
  }

  /** A stored window source: the window of the same application, else back to the display. */
  private async findStoredWindow(): Promise<void> {
    if (this.state.prefs.sourceKind !== 'window') return;
    const windows = readWindows(await this.bar.api.listWindows().catch(() => null));
    const match = matchStoredWindow(windows, this.state.prefs.window);
    if (match !== undefined) {
      if (this.state.chosenWindow === null) this.update({ chosenWindow: match });
    } else {
      this.changePrefs({ sourceKind: 'display' });
    }
  }

  setView(view: BarView): void {
    if (this.busy || this.countdown.running) return;
    setLastView(this.bar.modes, view);
    this.update({ view });
  }

  // ---- sources

  chooseDisplaySource(): void {
    this.update({ windowForScreenshot: false });
    this.changePrefs({ sourceKind: 'display' });
  }

  chooseDisplay(displayId: number): void {
    this.changePrefs({ displayId });
  }

  async chooseWindowSource(): Promise<void> {
    this.update({ windowForScreenshot: false });
    this.changePrefs({ sourceKind: 'window' });
    await this.bar.api.openWindowPicker().catch((error: unknown) => this.fail(error));
  }

  async chooseAreaSource(): Promise<void> {
    this.update({ windowForScreenshot: false, pickerPurpose: 'record' });
    this.changePrefs({ sourceKind: 'area' });
    await this.openPicker('record', this.state.prefs.area ?? null, () => this.update({ waitingRecordMode: null }));
  }

  /** Opens the area picker for `purpose`; a failure clears it and what `undo` names. */
  async openPicker(purpose: PickerPurpose, current: AreaSelection | null, undo: () => void): Promise<void> {
    this.update({ pickerPurpose: purpose });
    try {
      await this.bar.api.openAreaPicker(current, {
        purpose,
        ...(current === null ? { remembered: true } : {}),
      });
    } catch (error) {
      this.update({ pickerPurpose: null });
      undo();
      this.fail(error);
    }
  }

  // ---- recording

  /** The record action of the mode buttons, Enter and the record shortcut. */
  recordWithCountdown(mode: RecordMode, area?: AreaSelection): void {
    if (this.countdown.running) return this.cancelCountdown();
    if (this.busy || !this.recordModes().includes(mode)) return;
    if (area === undefined && this.state.pickerOpen && this.state.pickerPurpose === 'record') {
      this.update({ waitingRecordMode: mode, recordMode: mode });
      this.bar.confirmAreaPicker();
      return;
    }
    this.update({ recordMode: mode });
    setLastRecordMode(this.bar.modes, mode);
    const choice =
      area === undefined ? this.state.prefs : { ...this.state.prefs, sourceKind: 'area' as const, area };
    const resolved = resolveRecordSource(choice, this.state.chosenWindow, this.state.displays);
    if (!resolved.ok) return this.showMessage(resolved.message);
    this.update({ armed: null, pendingTarget: null });
    this.countdown.run(
      'record',
      resolved.source,
      () => void this.beginRecording(mode, choice),
      mode,
      this.state.selfTimer.record,
    );
  }

  cancelCountdown(): void {
    this.countdown.cancel();
  }

  async beginRecording(mode: RecordMode, choice: RecorderBarPrefs): Promise<void> {
    let displays = this.state.displays;
    if (choice.sourceKind === 'display' && choice.displayId === undefined) {
      displays = readDisplays(await this.bar.api.listDisplays().catch(() => displays));
      if (displays.length > 0) this.update({ displays });
    }
    const resolved = resolveRecordSource(choice, this.state.chosenWindow, displays);
    if (!resolved.ok) return this.showMessage(resolved.message);
    if (!this.recordModes().includes(mode)) return this.showMessage(MODE_NOT_AVAILABLE);
    this.stoppingMode = mode;
    const { prefs, soundUnavailable } = this.state;
    // Without a sound server only the screen can be recorded; asking for sound would fail the start.
    const microphone = prefs.micId !== 'off' && soundUnavailable === null;
    const options: StartOptions = {
      source: resolved.source,
      title: mode === 'studio' ? resolved.title : captureName(mode === 'gif' ? 'GIF' : 'Recording', this.bar.now()),
      quick: mode !== 'studio',
      microphone,
      ...(microphone ? { microphoneDeviceId: prefs.micId } : {}),
      systemAudio: prefs.systemAudio && soundUnavailable === null,
      camera: prefs.cameraId !== null,
      clickHighlights: prefs.clickHighlights,
    };
    this.showNotice(null);
    try {
      await this.controller.start(options);
    } catch (error) {
      this.showNotice(error_text(error));
      void this.refresh();
    }
  }

  async stopAndFinish(): Promise<void> {
    const mode = this.stoppingMode;
    if (mode !== 'studio') this.update({ saving: true });
    let project: ProjectEntry | null;
    try {
      project = await this.controller.stop();
    } catch (error) {
      this.update({ saving: false });
      return this.fail(error);
    }
    const { api } = this.bar;
    if (project !== null && this.bar.teleprompterFeature && this.state.prefs.prompter) {
      await this.bar.requestTeleprompterSave(project.id);
    }
    if (project !== null && (mode === 'quick' || mode === 'gif')) {
      try {
        const path = quickPath(await api.finishQuickRecording(project.id, project.title));
        await this.closeRecorderBar();
        if (path === null) throw new Error('The quick recording has no file');
        await api.showRecordingCard(project.id, path, mode === 'gif' ? 'gif' : 'video');
      } catch (error) {
        this.fail(error);
        await this.closeRecorderBar();
        await api.showMain(project.id).catch(() => undefined);
      } finally {
        this.update({ saving: false });
      }
      return;
    }
    this.update({ saving: false });
    await this.closeRecorderBar();
    if (project !== null) {
      const id = project.id;
      await api.showProjectCard(id).catch(() => api.showMain(id).catch(() => undefined));
    }
  }

  async togglePause(): Promise<void> {
    const state = this.controller.current().state;
    if (state.kind !== 'recording') return;
    try {
      if (state.pausedAt === null) await this.controller.pause();
      else await this.controller.resume();
    } catch (error) {
      this.fail(error);
    }
  }

  async discard(): Promise<void> {
    if (!this.bar.confirm(DISCARD_QUESTION)) return;
    try {
      await this.controller.discard();
    } catch (error) {
      this.fail(error);
    }
  }

  // ---- closing

  async closeRecorderBar(): Promise<void> {
    const { api } = this.bar;
    await this.controller.selectCamera(null);
    // Closing is tidying up: a window that does not go stays usable.
    await api.hideCameraPreview().catch(() => undefined);
    await api.hideRecorder().catch(() => undefined);
  }

  async closeButton(): Promise<void> {
    if (this.state.armed !== null) return this.cancelArmed();
    if (this.countdown.running) this.cancelCountdown();
    await this.closeRecorderBar();
    await this.bar.api.showMain(null).catch((error: unknown) => this.fail(error));
  }

  openLibrary(): void {
    this.bar.api.showMain(null).catch((error: unknown) => this.fail(error));
  }

  clearArmed(): void {
    this.update({ armed: null, pendingTarget: null, waitingRecordMode: null });
  }

  async cancelArmed(): Promise<void> {
    this.clearArmed();
    await this.closeRecorderBar();
  }

  // ---- toggles and devices

  async toggleKeystrokes(): Promise<void> {
    const current = this.state.keystrokeMode;
    if (current === null) return this.showMessage(KEYSTROKES_UNAVAILABLE);
    const { modes, api } = this.bar;
    const next: KeystrokeMode = nextKeystrokeMode(current, modes.storage.text(LAST_KEY_CAPTURE_KEY));
    if (next === 'off') modes.write(LAST_KEY_CAPTURE_KEY, current);
    this.update({ keystrokeMode: next });
    try {
      const read = readKeystrokeReply(await api.keystrokeSettings());
      if (read === null) throw new Error(KEYSTROKES_NOT_CHANGED);
      const saved = readKeystrokeReply(await api.saveKeystrokeSettings({ ...read.settings, capture: next }));
      const capture = saved?.settings['capture'];
      this.update({ keystrokeMode: isKeystrokeMode(capture) ? capture : next });
      if (next !== 'off' && saved?.permission === false) {
        this.showMessage(KEYS_NOT_HEARD);
      }
    } catch (error) {
      this.update({ keystrokeMode: current });
      this.showMessage(error_text(error, KEYSTROKES_NOT_CHANGED));
    }
  }

  async togglePrompter(): Promise<void> {
    const on = !this.state.prefs.prompter;
    this.changePrefs({ prompter: on });
    try {
      if (on) await this.bar.api.showTeleprompter(true);
      else await this.bar.api.hideTeleprompter();
    } catch (error) {
      this.fail(error);
    }
  }

  teleprompterNotice(kind: string): void {
    if (kind === 'loaded') this.bar.sendTeleprompterStatus(this.recordingStatus());
    else if (this.state.prefs.prompter) this.changePrefs({ prompter: false });
  }

  async allowScreenAccess(): Promise<void> {
    const { api } = this.bar;
    if (this.state.permissionAsked) {
      await api.restartApp().catch((error: unknown) => this.fail(error));
      return;
    }
    await api.requestScreenPermission().catch(() => false);
    await api.openPrivacySettings('screen').catch(() => undefined);
    this.update({ permissionAsked: true });
  }

  /** Selects the camera of `cameraId` (null: none) and shows or hides its preview. */
  async applyCamera(cameraId: string | null): Promise<void> {
    const { api } = this.bar;
    if (cameraId === null) {
      await this.controller.selectCamera(null);
      await api.hideCameraPreview().catch(() => undefined);
      return;
    }
    if (!(await this.controller.selectCamera(cameraId))) return;
    this.bar.listCameras().then(
      (cameras) => this.update({ cameras }),
      () => undefined,
    );
    await api.showCameraPreview(cameraId === '' ? null : cameraId).catch(() => undefined);
  }

  chooseCamera(cameraId: string | null): void {
    this.changePrefs({ cameraId });
    void this.applyCamera(cameraId);
  }

  // ---- pickers' results

  /** An "area-state": a settings change of the api is merged into the state, a picker's replaces it. */
  areaState(payload: unknown): void {
    if (typeof payload !== 'object' || payload === null) return;
    const message = payload as { source?: unknown; pickerOpen?: unknown; area?: unknown };
    const state =
      message.source === API_SOURCE
        ? restateArea(this.state.areaState, payload)
        : { ...restateArea(null, payload), area: readArea(message.area), pickerOpen: message.pickerOpen === true };
    this.update({ areaState: state, pickerOpen: state.pickerOpen, openArea: state.area });
  }

  /** "area-selected" of a recording area (screenshots and scrolling take theirs first). */
  recordAreaSelected(area: AreaSelection): void {
    const purpose = this.state.pickerPurpose;
    const waiting = this.state.waitingRecordMode;
    this.update({ pickerPurpose: null, pickerOpen: false, waitingRecordMode: null });
    this.changePrefs({ area, sourceKind: 'area', displayId: area.displayId });
    if (waiting !== null && purpose !== 'screenshot') this.recordWithCountdown(waiting, area);
  }

  areaCancelled(): void {
    this.update({ pickerPurpose: null, pickerOpen: false, waitingRecordMode: null, areaForScreenshot: false, scrolling: false });
    if (this.state.armed !== null) void this.cancelArmed();
  }

  windowSelected(window: WindowEntry): void {
    this.update({ chosenWindow: window });
    this.changePrefs({ window: { appName: window.appName, title: window.title } });
  }

  selfTimerScreenshotSeconds(): number {
    return this.state.selfTimer.screenshot > 0 ? this.state.selfTimer.screenshot : SELF_TIMER_FALLBACK_SECONDS;
  }
}

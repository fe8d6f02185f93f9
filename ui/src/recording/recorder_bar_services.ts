import type { AreaSelection } from '../desktop/desktop_api';
import type { PlatformOs } from '../desktop/platform_info';
import type { CaptureSource } from './capture_targets';
import type { ModeStorage } from './record_modes';
import type { RecordingStatus } from './teleprompter_events';

/** The commands of the window's client that the bar calls, each resolving to the core's reply. */
export interface BarCommands {
  screenPermission(): Promise<unknown>;
  requestScreenPermission(): Promise<unknown>;
  openPrivacySettings(pane: string): Promise<unknown>;
  restartApp(): Promise<unknown>;
  listDisplays(): Promise<unknown>;
  listWindows(): Promise<unknown>;
  listMicrophones(): Promise<unknown>;
  soundCaptureStatus(): Promise<unknown>;
  keystrokeSettings(): Promise<unknown>;
  saveKeystrokeSettings(settings: Record<string, unknown>): Promise<unknown>;
  showCameraPreview(deviceId: string | null): Promise<unknown>;
  hideCameraPreview(): Promise<unknown>;
  showTeleprompter(focus: boolean): Promise<unknown>;
  hideTeleprompter(): Promise<unknown>;
  showCountdown(source: CaptureSource | null, seconds: number): Promise<unknown>;
  hideCountdown(): Promise<unknown>;
  setRecorderSize(width: number, height: number): Promise<unknown>;
  showRecorder(mode: string | null): Promise<unknown>;
  hideRecorder(): Promise<unknown>;
  showMain(projectId: string | null): Promise<unknown>;
  openAreaPicker(current: AreaSelection | null, options: { purpose: string; remembered?: boolean }): Promise<unknown>;
  openWindowPicker(): Promise<unknown>;
  finishQuickRecording(id: string, name: string): Promise<unknown>;
  showRecordingCard(projectId: string, path: string, kind: string): Promise<unknown>;
  showProjectCard(projectId: string): Promise<unknown>;
  takeScreenshot(source: CaptureSource | null, name: string): Promise<unknown>;
  captureText(): Promise<unknown>;
  startScrollCapture(source: CaptureSource): Promise<unknown>;
  startSopCapture(withoutAccessibility: boolean): Promise<unknown>;
}

/** Everything the bar reaches outside itself; the view passes the window's own, tests fakes. */
export interface BarServices {
  readonly api: BarCommands;
  readonly modes: ModeStorage;
  readonly os: PlatformOs;
  readonly features: Readonly<Record<string, boolean>>;
  readonly teleprompterFeature: boolean;
  /** The video inputs the web view knows. */
  listCameras(): Promise<{ deviceId: string; label: string }[]>;
  sendCountdownValue(value: number): void;
  confirmAreaPicker(): void;
  cancelAreaPicker(): void;
  sendTeleprompterStatus(status: RecordingStatus): void;
  requestTeleprompterSave(projectId: string): Promise<void>;
  confirm(question: string): boolean;
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
  now(): Date;
}

import { error_text } from '../common/error_text';
import type { AreaSelection } from '../desktop/desktop_api';
import { captureName } from '../common/format';
import { type CaptureSource, matchStoredWindow, pointerDisplayId, readDisplays, readWindows, type WindowEntry } from './capture_targets';
import type { RecorderBarModel } from './recorder_bar_model';
import type { BarServices } from './recorder_bar_services';
import type { ShortcutAction } from './recorder_bar_state';

function areaSource(area: AreaSelection): CaptureSource {
  return { kind: 'area', ...area };
}

/**
 * The still captures of the bar: areas, the display under the pointer, windows, scrolling
 * captures, text and guides, and the two-step screenshot shortcuts (aim, then capture). Every
 * tool only cancels a running countdown.
 */
export class ScreenshotTools {
  constructor(
    private readonly bar: RecorderBarModel,
    private readonly services: BarServices,
  ) {}

  private fail(error: unknown): void {
    this.bar.showMessage(error_text(error));
  }

  /** True when the tool must not act: a running countdown is cancelled instead. */
  private cancelledCountdown(): boolean {
    if (!this.bar.countdown.running) return false;
    this.bar.cancelCountdown();
    return true;
  }

  async takeShot(source: CaptureSource | null): Promise<void> {
    if (this.bar.state.armed !== null) {
      this.bar.clearArmed();
      await this.bar.closeRecorderBar();
    }
    this.bar.update({ shooting: true });
    try {
      await this.services.api.takeScreenshot(source, captureName('Screenshot', this.services.now()));
    } catch (error) {
      this.fail(error);
    } finally {
      this.bar.update({ shooting: false });
    }
  }

  shootWithTimer(source: CaptureSource | null, seconds?: number): void {
    this.bar.countdown.run(
      'screenshot',
      source,
      () => void this.takeShot(source),
      null,
      seconds ?? this.bar.state.selfTimer.screenshot,
    );
  }

  async newAreaShot(): Promise<void> {
    if (this.cancelledCountdown()) return;
    this.bar.update({ pendingTarget: null, scrolling: false, windowForScreenshot: false, areaForScreenshot: true });
    await this.bar.openPicker('screenshot', null, () => this.bar.update({ areaForScreenshot: false }));
  }

  async adjustLastArea(): Promise<void> {
    if (this.cancelledCountdown()) return;
    this.bar.update({ pendingTarget: null, scrolling: false, windowForScreenshot: false, areaForScreenshot: true });
    await this.bar.openPicker('screenshot', this.bar.state.prefs.area ?? null, () =>
      this.bar.update({ areaForScreenshot: false }),
    );
  }

  async sameAreaAgain(): Promise<void> {
    if (this.cancelledCountdown()) return;
    const area = this.bar.state.prefs.area;
    if (area === undefined) return this.newAreaShot();
    this.shootWithTimer(areaSource(area));
  }

  private async displayShot(seconds: number | undefined): Promise<void> {
    const displays = readDisplays(await this.services.api.listDisplays().catch(() => this.bar.state.displays));
    this.bar.update({ displays });
    const id = pointerDisplayId(displays);
    this.shootWithTimer(id === undefined ? null : { kind: 'display', displayId: id }, seconds);
  }

  async fullscreenShot(): Promise<void> {
    if (this.cancelledCountdown()) return;
    await this.displayShot(undefined);
  }

  async selfTimerShot(): Promise<void> {
    if (this.cancelledCountdown()) return;
    await this.displayShot(this.bar.selfTimerScreenshotSeconds());
  }

  async windowShot(): Promise<void> {
    if (this.cancelledCountdown()) return;
    this.bar.update({ pendingTarget: null, areaForScreenshot: false, windowForScreenshot: true });
    try {
      await this.services.api.openWindowPicker();
    } catch (error) {
      this.bar.update({ windowForScreenshot: false });
      this.fail(error);
    }
  }

  async scrollingCapture(): Promise<void> {
    if (this.cancelledCountdown()) return;
    this.bar.update({ pendingTarget: null, areaForScreenshot: false, windowForScreenshot: false, scrolling: true });
    await this.bar.openPicker('scrolling', null, () => this.bar.update({ scrolling: false }));
  }

  async captureText(): Promise<void> {
    if (this.cancelledCountdown()) return;
    await this.services.api.captureText().catch((error: unknown) => this.fail(error));
  }

  async captureSop(): Promise<void> {
    if (this.cancelledCountdown()) return;
    await this.services.api.startSopCapture(false).catch((error: unknown) => this.fail(error));
  }

  /** An "area-selected" of a screenshot or scrolling flow; false when it is the recording's. */
  async areaSelected(area: AreaSelection): Promise<boolean> {
    const { state } = this.bar;
    if (state.scrolling) {
      this.bar.update({ scrolling: false, pickerPurpose: null, pickerOpen: false });
      this.bar.clearArmed();
      await this.services.api.hideRecorder().catch(() => undefined);
      await this.services.api.startScrollCapture(areaSource(area)).catch((error: unknown) => this.fail(error));
      return true;
    }
    if (state.areaForScreenshot) {
      this.bar.update({ areaForScreenshot: false, pickerPurpose: null, pickerOpen: false });
      this.bar.changePrefs({ area });
      this.shootWithTimer(areaSource(area));
      return true;
    }
    return false;
  }

  /** A "window-selected" of a screenshot flow; false when it is the recording's. */
  windowSelected(window: WindowEntry): boolean {
    if (!this.bar.state.windowForScreenshot) return false;
    this.bar.update({ windowForScreenshot: false });
    this.bar.changePrefs({ window: { appName: window.appName, title: window.title } });
    this.shootWithTimer({ kind: 'window', windowId: window.id });
    return true;
  }

  /** Aims a screenshot shortcut: the second press (or Enter) captures. */
  async armScreenshot(action: ShortcutAction): Promise<void> {
    this.bar.setView('screenshot');
    if (action === 'capture-area') return this.newAreaShot();
    if (action === 'capture-previous-area') return this.adjustLastArea();
    if (action === 'scroll-capture') return this.scrollingCapture();
    if (action === 'capture-text') return this.captureText();
    if (action === 'capture-sop') return this.captureSop();
    if (action === 'capture-screen' || action === 'self-timer') {
      const seconds = action === 'self-timer' ? this.bar.selfTimerScreenshotSeconds() : undefined;
      this.bar.update({ pendingTarget: { kind: 'display', ...(seconds !== undefined ? { seconds } : {}) } });
      const displays = readDisplays(await this.services.api.listDisplays().catch(() => this.bar.state.displays));
      this.bar.update({ displays });
      const target = this.bar.state.pendingTarget;
      const displayId = pointerDisplayId(displays);
      if (target?.kind === 'display' && displayId !== undefined) {
        this.bar.update({ pendingTarget: { ...target, displayId } });
      }
      return;
    }
    if (action === 'capture-window') {
      const windows = readWindows(await this.services.api.listWindows().catch(() => null));
      if (this.bar.state.armed !== action) return;
      const match = matchStoredWindow(windows, this.bar.state.prefs.window);
      if (match !== undefined) this.bar.update({ pendingTarget: { kind: 'window', window: match } });
      else await this.windowShot();
    }
  }

  /** The confirm button, Enter, or the armed shortcut pressed again. */
  async confirmArmed(): Promise<void> {
    if (this.cancelledCountdown()) return;
    const { state } = this.bar;
    if (state.pickerOpen) return this.services.confirmAreaPicker();
    const target = state.pendingTarget;
    if (target?.kind === 'display') {
      return this.shootWithTimer(
        target.displayId === undefined ? null : { kind: 'display', displayId: target.displayId },
        target.seconds,
      );
    }
    if (target?.kind === 'window') {
      this.bar.changePrefs({ window: { appName: target.window.appName, title: target.window.title } });
      return this.shootWithTimer({ kind: 'window', windowId: target.window.id });
    }
    if (state.view === 'record') this.bar.recordWithCountdown(state.recordMode);
  }

  /** A shortcut that captures at once. */
  async captureNow(action: ShortcutAction): Promise<void> {
    switch (action) {
      case 'capture-screen':
        return this.fullscreenShot();
      case 'capture-previous-area':
        return this.sameAreaAgain();
      case 'capture-window':
        return this.windowShot();
      case 'self-timer':
        return this.selfTimerShot();
      case 'scroll-capture':
        return this.scrollingCapture();
      case 'capture-area':
        return this.newAreaShot();
      case 'capture-text':
        return this.captureText();
      case 'capture-sop':
        return this.captureSop();
      default:
        return undefined;
    }
  }
}

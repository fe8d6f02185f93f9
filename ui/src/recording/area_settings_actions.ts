/**
 * The edits of the recorder bar's area settings panel: each goes through `setAreaSettings`, the
 * resulting state replaces the bar's, and a ratio or lock change refits the stored area.
 */
import type { AreaSelection } from '../desktop/desktop_api';
import type { AreaCommands } from './area_commands';
import type { Size } from './area_geometry';
import {
  type AreaSettings,
  type AreaStorage,
  defaultAreaSettings,
  normalizeExactSize,
  restateArea,
  saveLastArea,
  type SizeLimits,
} from './area_settings';
import { type PanelPlace, refittedArea, shownSize, toggledLock, typedSize } from './area_settings_panel_model';
import type { RecorderBarModel } from './recorder_bar_model';

export interface AreaSettingsServices {
  readonly commands: AreaCommands;
  readonly storage: AreaStorage;
  /** Sends "area-resize" with a size in pixels to the open pickers. */
  resizeOpenArea(size: Size): void;
}

/** What the panel's edits reach of the bar. */
export type AreaSettingsBar = Pick<RecorderBarModel, 'state' | 'update' | 'changePrefs'>;

export class AreaSettingsActions {
  constructor(
    private readonly bar: AreaSettingsBar,
    private readonly services: AreaSettingsServices,
  ) {}

  place(): PanelPlace {
    const { state } = this.bar;
    return {
      settings: state.areaState ?? defaultAreaSettings,
      state: state.areaState,
      storedArea: state.prefs.area ?? null,
      pickerOpen: state.pickerOpen,
      displays: state.displays,
    };
  }

  toggle(): void {
    this.bar.update({ areaSettingsOpen: !this.bar.state.areaSettingsOpen });
  }

  close(): void {
    this.bar.update({ areaSettingsOpen: false });
  }

  chooseRatio(id: string): void {
    this.change({ ratio: id, exactSize: null }, true);
  }

  setCustomRatio(key: 'width' | 'height', value: number): void {
    const { customRatio } = this.place().settings;
    this.change({ ratio: 'custom', customRatio: { ...customRatio, [key]: value } }, true);
  }

  toggleLock(): void {
    const place = this.place();
    const lock = toggledLock(place.settings, shownSize(place));
    if (lock !== undefined) this.change({ exactSize: lock }, true);
  }

  lockTo(size: Size): void {
    this.change({ exactSize: normalizeExactSize(size) }, true);
  }

  typeSize(key: 'width' | 'height', value: number): void {
    const edit = typedSize(this.place(), key, value);
    if (edit === null) return;
    if (edit.kind === 'lock') this.change({ exactSize: edit.size }, true);
    else if (edit.kind === 'resize-open') this.services.resizeOpenArea(edit.size);
    else this.storeArea(edit.area, edit.scale);
  }

  setLimits(change: Partial<SizeLimits>): void {
    this.change({ limits: { ...this.place().settings.limits, ...change } }, false);
  }

  setQuickCapture(quickCapture: boolean): void {
    this.change({ quickCapture }, false);
  }

  private change(patch: Partial<AreaSettings>, refits: boolean): void {
    const state = this.services.commands.setAreaSettings(patch);
    this.bar.update({ areaState: restateArea(this.bar.state.areaState, state) });
    if (!refits) return;
    const refitted = refittedArea(this.place());
    if (refitted !== null) this.storeArea(refitted.area, refitted.scale);
  }

  private storeArea(area: AreaSelection, scale: number | null): void {
    this.bar.changePrefs({ area });
    saveLastArea(this.services.storage, area, scale);
  }
}

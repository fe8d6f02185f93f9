/**
 * The area operations of the window's command object that work on the stored area settings rather
 * than on the core: the current area state, and a change of the settings announced to the pickers.
 */
import {
  type AreaSettings,
  type AreaState,
  type AreaStorage,
  buildAreaState,
  currentAreaState,
  loadAreaSettings,
  loadLastArea,
  normalizeAreaSettings,
  saveAreaSettings,
} from './area_settings';

export const AREA_STATE_EVENT = 'area-state';
/** The `source` of an "area-state" that a settings change sent, not a picker window. */
export const API_SOURCE = 'api';

export interface AreaCommands {
  getAreaState(): AreaState;
  setAreaSettings(patch: Partial<AreaSettings>): AreaState;
}

export function createAreaCommands(storage: AreaStorage, emit: (event: typeof AREA_STATE_EVENT, payload: unknown) => void): AreaCommands {
  return {
    getAreaState: () => currentAreaState(storage),
    setAreaSettings: (patch) => {
      const settings = normalizeAreaSettings({ ...loadAreaSettings(storage), ...patch });
      saveAreaSettings(storage, settings);
      const last = loadLastArea(storage);
      const state = buildAreaState(settings, last?.area ?? null, last?.scale ?? null, false);
      emit(AREA_STATE_EVENT, { ...state, source: API_SOURCE });
      return state;
    },
  };
}

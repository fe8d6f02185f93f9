import type { CutoutStatus } from './use_cutout_renderer';

export type LayerState = 'missing' | 'loading' | 'ready' | 'error';

export interface LayerStatus {
  readonly screen: LayerState;
  readonly camera: LayerState;
  readonly cutout: CutoutStatus;
}

export const LAYERS_FAILED = 'Separate layers unavailable · showing combined recording';

/** Whether the separate layers can be edited: the screen is ready, and the camera too when the edit has one. */
export function layers_editable(status: LayerStatus, editHasCamera: boolean): boolean {
  return status.screen === 'ready' && (!editHasCamera || status.camera === 'ready');
}

/** The line under the preview that says which layers play. */
export function layer_state_text(status: LayerStatus, separateLayers: boolean): string {
  if (!separateLayers) return 'Single video layer';
  if (status.camera === 'error' || status.screen === 'error') return 'Using the combined recording';
  if (status.screen === 'ready' && status.camera === 'ready') return 'Screen and camera layers ready';
  return 'Preparing separate layers…';
}

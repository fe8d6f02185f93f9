import { Button } from '../../common/ui/button';
import { Slider } from '../../common/ui/slider';
import type { Crop } from '../../edit_model/state/edit_state_types';
import { PanelFrame, PanelSection } from './panel_frame';
import type { PanelProps } from './panel_props';

const SIDES = [
  ['top', 'Top'],
  ['right', 'Right'],
  ['bottom', 'Bottom'],
  ['left', 'Left'],
] as const;

const percent = (value: number) => `${Math.round(value * 100)}%`;

/** "Crop the frame": each side 0 % to 40 % in 1 % steps. */
export function CropPanel({ document, update }: PanelProps) {
  const { crop } = document.editState;
  const setCrop = (next: Crop) => update((state) => ({ ...state, crop: next }));
  return (
    <PanelFrame title="Crop the frame" description="Hide the edges of the recording: menus, docks or other windows.">
      <div className="flex gap-2">
        <Button size="sm" onClick={() => setCrop({ top: 0, right: 0, bottom: 0, left: 0 })}>
          Reset
        </Button>
        <Button size="sm" onClick={() => setCrop({ top: 0.08, right: 0.08, bottom: 0.08, left: 0.08 })}>
          Inset
        </Button>
      </div>
      <PanelSection>
        {SIDES.map(([side, label]) => (
          <Slider key={side} label={label} min={0} max={0.4} step={0.01} value={crop[side]} shown={percent(crop[side])} onChange={(value) => setCrop({ ...crop, [side]: value })} />
        ))}
      </PanelSection>
    </PanelFrame>
  );
}

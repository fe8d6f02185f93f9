import { Segmented } from '../../common/ui/segmented';
import { MOTION_IDS, MOTIONS, type MotionId } from '../../edit_model/overlays/motions';
import type { ItemAnimation } from '../../edit_model/state/edit_state_types';

const same_animation = (a: ItemAnimation | undefined, b: ItemAnimation | undefined) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

/** The motion an animation is, or null for one of its own. */
export function motion_of(animation: ItemAnimation | undefined): MotionId | null {
  return MOTION_IDS.find((id) => same_animation(MOTIONS[id].animation, animation)) ?? null;
}

/** The motion presets of a text or sticker, "custom" when its animation is none of them. */
export function MotionRow({ animation, onChange }: { readonly animation: ItemAnimation | undefined; readonly onChange: (motion: MotionId) => void }) {
  const motion = motion_of(animation);
  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-xs font-medium text-fg-muted">Motion{motion === null ? ' · custom' : ''}</span>
      <Segmented wrap label="Motion" options={MOTION_IDS.map((id) => ({ value: id, label: MOTIONS[id].label }))} value={motion} onChange={onChange} />
    </div>
  );
}

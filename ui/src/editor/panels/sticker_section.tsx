import { Swatches } from '../../common/ui/swatches';
import { with_motion } from '../../edit_model/overlays/motions';
import { STICKERS } from '../../edit_model/overlays/stickers';
import type { OverlayObject, StickerId } from '../../edit_model/state/edit_state_types';
import { STICKER_COLOURS } from '../actions/sticker_pick';
import { MotionRow } from './motion_row';
import { PanelSection } from './panel_frame';

/** A selected design's colour and motion. */
export function StickerSection({ object, sticker, onChange }: { readonly object: OverlayObject; readonly sticker: StickerId; readonly onChange: (object: OverlayObject) => void }) {
  return (
    <PanelSection title={`${STICKERS[sticker].label} sticker`}>
      <Swatches label="Colour" colours={STICKER_COLOURS} value={object.fill === 'transparent' ? STICKERS[sticker].fill : object.fill} onChange={(fill) => onChange({ ...object, fill })} />
      <MotionRow animation={object.animation} onChange={(motion) => onChange(with_motion(object, motion))} />
    </PanelSection>
  );
}

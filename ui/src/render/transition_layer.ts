import { cut_transition, transition_effect } from '../edit_model/overlays/cut_transitions';
import type { WorkingEditState } from '../edit_model/state/edit_state_types';

const SMEAR_COPIES = 3;
const SMEAR_STEP = 0.035;
const SMEAR_OPACITY = 0.28;

/**
 * Draws the base layer through the transition playing at `time`: zoomed or whipped sideways with a
 * smear, then darkened; drawn as it is away from any cut.
 */
export function draw_with_transition(
  context: CanvasRenderingContext2D,
  state: Pick<WorkingEditState, 'transitions' | 'cuts' | 'trim'>,
  time: number,
  width: number,
  height: number,
  draw_base: () => void,
): void {
  const effect = transition_effect(cut_transition(state.transitions, state.cuts, state.trim, time));
  if (effect.scale === 1 && effect.shift === 0) {
    draw_base();
  } else {
    context.save();
    context.fillStyle = '#000000';
    context.fillRect(0, 0, width, height);
    context.beginPath();
    context.rect(0, 0, width, height);
    context.clip();
    context.translate(width / 2 + effect.shift * width, height / 2);
    context.scale(effect.scale, effect.scale);
    context.translate(-width / 2, -height / 2);
    draw_base();
    context.restore();
    if (effect.smear > 0.02) smear(context, effect.smear, Math.sign(effect.shift), width);
  }
  if (effect.black > 0.001) {
    context.save();
    context.globalAlpha = Math.min(1, effect.black);
    context.fillStyle = '#000000';
    context.fillRect(0, 0, width, height);
    context.restore();
  }
}

/** The canvas drawn over itself a few times, each copy further against the motion. */
function smear(context: CanvasRenderingContext2D, amount: number, direction: number, width: number): void {
  const transform = context.getTransform();
  const { canvas } = context;
  context.save();
  // The copies are in device pixels: the canvas is drawn onto itself without the caller's transform.
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.globalAlpha = SMEAR_OPACITY * amount;
  for (let k = 1; k <= SMEAR_COPIES; k += 1) {
    context.drawImage(canvas, -direction * k * SMEAR_STEP * amount * width * transform.a, 0);
  }
  context.restore();
}

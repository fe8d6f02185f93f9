import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { apply_template, BUILT_IN_TEMPLATES, current_template, read_templates, saved_caption_preset, template_caption_preset } from './templates_model';

const WITH_CAMERA = normalize_edit_state({ camera: { x: 0.5, y: 0.5, size: 0.25 } }, 60_000, true);

describe('branded templates', () => {
  it.each([
    ['Product demo', { color: '#eef1f7', padding: 0.0296, radius: 18, shadow: 0.6 }, { x: 0.83, y: 0.81 }, 'minimal'],
    ['Social pop', { color: '#111827', padding: 0.05, radius: 26, shadow: 0.6 }, { x: 0.83, y: 0.19 }, 'pop'],
    ['Clean tutorial', { color: '#ffffff', padding: 0.0222, radius: 12, shadow: 0 }, { x: 0.17, y: 0.81 }, 'lower_third'],
  ])('%s frames the screen, moves the camera and names its captions', (name, frame, camera, captions) => {
    const template = BUILT_IN_TEMPLATES.find((one) => one.name === name)!;
    const applied = apply_template(WITH_CAMERA, template);
    expect(applied.frameStyle?.background).toEqual({ kind: 'color', color: frame.color });
    expect(applied.frameStyle?.padding).toBeCloseTo(frame.padding, 3);
    expect([applied.frameStyle?.radius, applied.frameStyle?.shadow, applied.screen.cornerRadius]).toEqual([frame.radius, frame.shadow, frame.radius]);
    expect(applied.camera).toMatchObject({ ...camera, size: 0.25 });
    expect(template_caption_preset(template)).toBe(captions);
  });

  it('leaves a camera where it is for an unknown corner, and adds none to a recording without one', () => {
    const odd = { ...BUILT_IN_TEMPLATES[0]!, cameraPosition: 'centre', background: 'red' };
    expect(apply_template(WITH_CAMERA, odd).camera).toMatchObject({ x: 0.5, y: 0.5 });
    expect(apply_template(WITH_CAMERA, odd).frameStyle?.background).toEqual({ kind: 'color', color: '#eef1f7' });
    expect(apply_template(normalize_edit_state({}, 60_000, false), BUILT_IN_TEMPLATES[0]!).camera).toBeUndefined();
  });

  it.each([
    ['minimal', 'minimal'],
    ['karaoke', 'karaoke'],
    ['pop', 'pop'],
    ['lower_third', 'lower_third'],
    ['boxed', 'minimal'],
    ['bounce', 'karaoke'],
    ['highlight', 'karaoke'],
  ])('a saved template keeps the caption preset %s as %s', (preset, kept) => {
    expect(saved_caption_preset(preset)).toBe(kept);
  });

  it('saves the current screen corner on the standard frame, and reads saved templates that have an id and a name', () => {
    const state = normalize_edit_state({ screen: { cornerRadius: 24 } }, 60_000, false);
    expect(current_template('  Brand  ', state, 'boxed')).toEqual({ name: 'Brand', background: '#eef1f7', screenPadding: 32, screenRadius: 24, screenShadow: true, cameraPosition: 'bottom_right', captionPreset: 'minimal' });
    expect(read_templates([{ _id: 't1', name: 'Mine', screenRadius: 8, screenShadow: false }, { _id: 't2', name: ' ' }, { name: 'No id' }, 'junk'])).toEqual([
      { templateId: 't1', name: 'Mine', background: '#eef1f7', screenPadding: 32, screenRadius: 8, screenShadow: false, cameraPosition: 'bottom_right', captionPreset: 'minimal' },
    ]);
  });
});

// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { new_text } from '../actions/new_items';
import { default_edit_state } from '../../edit_model/state/initial_edit';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import type { TimeRange, WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { EditorDocument } from '../shell/editor_document';
import { TextPanel } from './text_panel';
import { TimeFields } from './time_fields';

const DURATION_MS = 30_000;

/**
 * The text panel as the editor holds it: every change is normalised like the editor's and comes
 * back a turn of the event loop later; `latest` reads the state the editor would save.
 */
function editor_with_text() {
  const start = normalize_edit_state({ ...default_edit_state('screen', null, DURATION_MS), textOverlays: [new_text('text-1', 1000, { trim: { startMs: 0, endMs: DURATION_MS }, durationMs: DURATION_MS }, null)] }, DURATION_MS, false);
  const saved = { current: start };
  function Editor() {
    const [document, setDocument] = useState<EditorDocument>({ editState: start, zoomEffects: [] });
    const update = (change: (state: WorkingEditState) => WorkingEditState) =>
      setTimeout(() =>
        setDocument((current) => {
          const editState = normalize_edit_state(change(current.editState), DURATION_MS, false);
          saved.current = editState;
          return { ...current, editState };
        }),
      );
    return (
      <>
        <TextPanel
          document={document}
          durationMs={DURATION_MS}
          selection={{ kind: 'text', id: 'text-1' }}
          playheadMs={() => 0}
          update={update}
          updateZooms={() => undefined}
          select={() => undefined}
          seek={() => undefined}
          placement={null}
          startPlacement={() => undefined}
          textStyles={false}
        />
        <button type="button">Timeline</button>
      </>
    );
  }
  render(<Editor />);
  return saved;
}

describe('typing into the text panel', () => {
  it('keeps spaces and every key typed at speed, and stores the text exactly once the box is left', async () => {
    const user = userEvent.setup({ delay: null });
    const saved = editor_with_text();
    await user.click(screen.getByLabelText('Text'));
    await user.keyboard('{Control>}a{/Control}{Backspace}Hello from the tour');
    await user.click(screen.getByRole('button', { name: 'Timeline' }));
    await vi.waitFor(() => expect(saved.current.textOverlays.map((text) => text.text)).toEqual(['Hello from the tour']));
  });

  it('keeps the item and its text when the box is emptied with Backspace and Delete and left', async () => {
    const user = userEvent.setup();
    const saved = editor_with_text();
    const before = saved.current.textOverlays[0]?.text;
    const box = screen.getByLabelText('Text');
    await user.click(box);
    await user.keyboard('{Control>}a{/Control}{Backspace}{Backspace}{Delete}');
    expect(box).toHaveProperty('value', '');
    await user.click(screen.getByRole('button', { name: 'Timeline' }));
    expect(box).toHaveProperty('value', before);
    expect(saved.current.textOverlays.map((text) => text.text)).toEqual([before]);
  });
});

function Range({ onChange }: { readonly onChange: (range: TimeRange) => void }) {
  const [range, setRange] = useState<TimeRange>({ startMs: 1000, endMs: 8000 });
  return (
    <TimeFields
      range={range}
      durationMs={DURATION_MS}
      onChange={(next) => {
        onChange(next);
        setTimeout(() => setRange(next));
      }}
    />
  );
}

describe('typing seconds into a start or end field', () => {
  it.each([
    ['End (s)', '25', { startMs: 1000, endMs: 25_000 }, '25.0'],
    ['End (s)', '2.5', { startMs: 1000, endMs: 2500 }, '2.5'],
    ['End (s)', '2,5', { startMs: 1000, endMs: 2500 }, '2.5'],
    ['End (s)', '45', { startMs: 1000, endMs: DURATION_MS }, '30.0'],
    ['End (s)', '0.5', { startMs: 1000, endMs: 1100 }, '1.1'],
    ['Start (s)', '12', { startMs: 7900, endMs: 8000 }, '7.9'],
    ['Start (s)', '3', { startMs: 3000, endMs: 8000 }, '3.0'],
  ])('%s typed "%s" reads as %o once committed and then shows %s', async (label, typed, expected, shown) => {
    const user = userEvent.setup();
    const changed = vi.fn();
    render(<Range onChange={changed} />);
    const field = screen.getByLabelText(label);
    await user.click(field);
    await user.keyboard(`{Control>}a{/Control}{Backspace}${typed}`);
    expect(field).toHaveProperty('value', typed);
    expect(changed).not.toHaveBeenCalled();
    await user.keyboard('{Enter}');
    expect(changed).toHaveBeenCalledExactlyOnceWith(expected);
    await vi.waitFor(() => expect(field).toHaveProperty('value', shown));
  });

  it.each([[''], ['abc'], ['-']])('reverts "%s", which is no number, without changing the range', async (typed) => {
    const user = userEvent.setup();
    const changed = vi.fn();
    render(<Range onChange={changed} />);
    const field = screen.getByLabelText('End (s)');
    await user.click(field);
    await user.keyboard(`{Control>}a{/Control}{Backspace}${typed}{Enter}`);
    expect(changed).not.toHaveBeenCalled();
    expect(field).toHaveProperty('value', '8.0');
  });
});

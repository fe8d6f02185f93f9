// @vitest-environment jsdom
import '../testing/dom_setup';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { DraftInput, DraftTextarea } from './draft_field';
import { useDraftText } from './use_draft_text';

/**
 * A stored value that normalises what it is given (trims it, refuses empty text) and comes back
 * only after a turn of the event loop, as state that goes through a store or the core does.
 */
function Stored({ start, multiline = false, onStored }: { readonly start: string; readonly multiline?: boolean; readonly onStored: (text: string) => void }) {
  const [value, setValue] = useState(start);
  const commit = (text: string) => {
    const kept = text.trim();
    if (kept === '') return;
    onStored(kept);
    setTimeout(() => setValue(kept), 0);
  };
  return (
    <>
      {multiline ? <DraftTextarea aria-label="Text" value={value} onCommit={commit} /> : <DraftInput aria-label="Text" value={value} onCommit={commit} />}
      <button type="button">Elsewhere</button>
      <output aria-label="Stored">{value}</output>
    </>
  );
}

describe('a draft text field', () => {
  it.each([
    ['a one-line field', false, '{Enter}'],
    ['a text area', true, '{Control>}{Enter}{/Control}'],
  ])('%s keeps every key typed, spaces and accents included, and commits it whole', async (_name, multiline, commitKeys) => {
    const user = userEvent.setup();
    const stored = vi.fn();
    render(<Stored start="Text" multiline={multiline} onStored={stored} />);
    const field = screen.getByLabelText('Text');
    await user.click(field);
    await user.keyboard('{Control>}a{/Control}{Backspace}');
    await user.keyboard('Hello from the tour, café ');
    expect(field).toHaveProperty('value', 'Hello from the tour, café ');
    expect(stored).not.toHaveBeenCalled();
    await user.keyboard(commitKeys);
    expect(stored).toHaveBeenCalledExactlyOnceWith('Hello from the tour, café');
    await vi.waitFor(() => expect(screen.getByLabelText('Stored').textContent).toBe('Hello from the tour, café'));
  });

  it('commits when it is left, and shows the normalised value afterwards', async () => {
    const user = userEvent.setup();
    const stored = vi.fn();
    render(<Stored start="" onStored={stored} />);
    await user.click(screen.getByLabelText('Text'));
    await user.keyboard('  two words  ');
    await user.click(screen.getByRole('button', { name: 'Elsewhere' }));
    expect(stored).toHaveBeenCalledExactlyOnceWith('two words');
    await vi.waitFor(() => expect(screen.getByLabelText('Text')).toHaveProperty('value', 'two words'));
  });

  it('goes back to the stored value on Esc, and when emptied and left with a text it refuses', async () => {
    const user = userEvent.setup();
    const stored = vi.fn();
    render(<Stored start="Keep me" onStored={stored} />);
    const field = screen.getByLabelText('Text');
    await user.click(field);
    await user.keyboard(' and more{Escape}');
    expect(field).toHaveProperty('value', 'Keep me');
    await user.keyboard('{Control>}a{/Control}{Backspace}{Delete}');
    expect(field).toHaveProperty('value', '');
    await user.click(screen.getByRole('button', { name: 'Elsewhere' }));
    expect(field).toHaveProperty('value', 'Keep me');
    expect(stored).not.toHaveBeenCalled();
  });

  it('leaves Enter to an input method that is composing', async () => {
    const user = userEvent.setup();
    const stored = vi.fn();
    render(<Stored start="" onStored={stored} />);
    const field = screen.getByLabelText('Text');
    await user.click(field);
    await user.keyboard('ni');
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', isComposing: true, bubbles: true }));
    expect(stored).not.toHaveBeenCalled();
    await user.keyboard('{Enter}');
    expect(stored).toHaveBeenCalledExactlyOnceWith('ni');
  });
});

function Digits({ onStored }: { readonly onStored: (text: string) => void }) {
  const field = useDraftText<HTMLInputElement>('40', onStored, { accept: (typed) => typed.replace(/\D+/g, '') });
  return <input aria-label="Width" {...field} />;
}

describe('a draft field that accepts some characters only', () => {
  it('never shows the others, and commits what it took', async () => {
    const user = userEvent.setup();
    const stored = vi.fn();
    render(<Digits onStored={stored} />);
    const field = screen.getByLabelText('Width');
    await user.click(field);
    await user.keyboard('{Control>}a{/Control}{Backspace}1a2 5.');
    expect(field).toHaveProperty('value', '125');
    await user.keyboard('{Enter}');
    expect(stored).toHaveBeenCalledExactlyOnceWith('125');
  });
});

// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useRef } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { GraphicFileInput } from './graphic_file_input';

function Panel({ onFile }: { readonly onFile: (file: File) => void }) {
  const chooser = useRef<HTMLInputElement>(null);
  return (
    <>
      <button type="button" onClick={() => chooser.current?.click()}>
        Import graphic
      </button>
      <GraphicFileInput chooser={chooser} aria-label="Graphic file" onFile={onFile} data-graphic-chooser />
    </>
  );
}

describe("a panel's graphic file input", () => {
  it('hands over each chosen picture, the same one again too, and only the picture types', async () => {
    const user = userEvent.setup();
    const onFile = vi.fn();
    render(<Panel onFile={onFile} />);
    const input = screen.getByLabelText<HTMLInputElement>('Graphic file');
    const logo = new File(['png'], 'logo.png', { type: 'image/png' });
    await user.upload(input, logo);
    await user.upload(input, logo);
    expect(onFile.mock.calls).toEqual([[logo], [logo]]);
    expect(input.value).toBe('');
    await user.upload(input, new File(['gif'], 'spinner.gif', { type: 'image/gif' }));
    expect(onFile).toHaveBeenCalledTimes(2);
    expect(input.hasAttribute('data-graphic-chooser')).toBe(true);
  });
});

// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { read_look } from '../../edit_model/look/look_template';
import { ApplyTemplateDialog } from './apply_template_dialog';
import { LOAD_FAILED, NO_TEMPLATES, type TemplateCalls } from './look_templates';

const look = read_look({ outputAspect: '9:16' })!;
const calls = (list: TemplateCalls['list']): TemplateCalls => ({ list, save: async () => undefined, get: async () => Promise.reject(new Error('unused')) });

describe('the Apply a template dialog', () => {
  it.each([
    ['a failed listing with its reason', calls(async () => Promise.reject(new Error('Sign in to Vantorix (Share) to use templates.'))), [LOAD_FAILED, 'Sign in to Vantorix (Share) to use templates.']],
    ['no templates', calls(async () => []), [NO_TEMPLATES]],
  ])('shows %s', async (_case, given, texts) => {
    render(<ApplyTemplateDialog open onClose={() => undefined} calls={given} onApply={async () => undefined} />);
    for (const text of texts) expect(await screen.findByText(text)).toBeTruthy();
  });

  it('applies the chosen template, one at a time', async () => {
    const applied: string[] = [];
    let finish = () => {};
    const listed = calls(async () => [
      { templateId: 't1', name: 'Bold', summary: '9:16', mine: true, ownerName: null, createdAt: null, look },
      { templateId: 't2', name: 'Team', summary: '9:16', mine: false, ownerName: 'Grace', createdAt: null, look },
    ]);
    render(<ApplyTemplateDialog open onClose={() => undefined} calls={listed} onApply={(id) => (applied.push(id), new Promise<void>((done) => (finish = done)))} />);
    expect(await screen.findByText('9:16 · Grace')).toBeTruthy();
    const buttons = screen.getAllByRole('button', { name: 'Apply' });
    await userEvent.click(buttons[1]!);
    expect(applied).toEqual(['t2']);
    expect(screen.getByRole('button', { name: 'Applying…' })).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Apply' }) as HTMLButtonElement).disabled).toBe(true);
    finish();
    await waitFor(() => expect(screen.getAllByRole('button', { name: 'Apply' })).toHaveLength(2));
  });
});

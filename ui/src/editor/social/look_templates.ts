// Saved looks on the account: listed, saved from the open edit, and applied as a new version of Main.
import { cloud_caller, type CloudCallHost, TEMPLATE_TEXTS } from '../../common/cloud/cloud_calls';
import { apply_look, type TemplateLook } from '../../edit_model/look/look_template';
import { read_template_entry, type TemplateEntry } from '../../edit_model/look/template_entry';
import { cut_code_points } from '../../edit_model/state/edit_values';
import { type MainVersionServices, version_from_main } from './make_format';

export const TEMPLATE_NAME_CHARS = 80;
export const SAVE_LOOK_TITLE = 'Save look as template';
export const APPLY_TEMPLATE_TITLE = 'Apply a template';
export const template_saved_text = (name: string) => `Template "${name}" saved`;
export const SAVE_FAILED = 'Could not save the template';
export const LOAD_FAILED = 'Could not load templates';
export const APPLY_FAILED = 'Could not apply the template';
export const NO_TEMPLATES = 'No templates yet. Use Turn into → Save look as template on a project you like.';
/** Why the Templates entry is off while the account is not signed in. */
export const TEMPLATES_NEED_SIGN_IN = TEMPLATE_TEXTS.signedOut;

export interface TemplateCalls {
  /** The account's templates whose look can be read. */
  list(): Promise<readonly TemplateEntry[]>;
  save(name: string, look: TemplateLook): Promise<void>;
  get(templateId: string): Promise<TemplateEntry>;
}

export function template_calls(host: CloudCallHost): TemplateCalls {
  const call = cloud_caller(host, TEMPLATE_TEXTS, async () => true);
  return {
    list: async () => {
      const reply = await call('templateList', {});
      // One template whose look cannot be read does not hide the others.
      return (Array.isArray(reply) ? reply : []).flatMap((entry) => read_template_entry(entry) ?? []);
    },
    save: async (name, look) => void (await call('templateSave', { name, look })),
    get: async (templateId) => {
      const found = read_template_entry(await call('templateGet', { templateId }));
      if (found === null) throw new Error(APPLY_FAILED);
      return found;
    },
  };
}

/** A template's name as saved: trimmed, at most 80 characters; empty when only spaces were typed. */
export function template_name(typed: string): string {
  return cut_code_points(typed.trim(), TEMPLATE_NAME_CHARS).trim();
}

/** The line under a listed template: its summary, and who saved it when that was someone else. */
export function template_line(entry: TemplateEntry): string {
  return entry.mine || entry.ownerName === null || entry.ownerName === '' ? entry.summary : `${entry.summary} · ${entry.ownerName}`;
}

/** The name of the version a template makes: the template's own, else "Template". */
export function template_version_name(entry: TemplateEntry): string {
  return typeof entry.name === 'string' && entry.name.trim() !== '' ? entry.name.trim() : 'Template';
}

/** A version a template made; `missingCaptions` when its look has captions but the recording has neither track nor transcript. */
export interface TemplateVersion {
  readonly id: string;
  readonly name: string;
  readonly missingCaptions: boolean;
}

/** A new version from Main in the template's look; its captions are made from the transcript when the look has a caption style. */
export async function apply_template_version(services: MainVersionServices, calls: TemplateCalls, templateId: string, durationMs: number): Promise<TemplateVersion> {
  const entry = await calls.get(templateId);
  const name = template_version_name(entry);
  const captioned = entry.look.captionStyle !== undefined;
  const made = await version_from_main(services, durationMs, captioned, APPLY_FAILED, (main) => {
    const applied = apply_look(main, entry.look);
    return { editState: applied.editState, captionStyle: applied.captionStyle ?? null, name };
  });
  return { id: made.id, name, missingCaptions: captioned && !made.hasCaptions };
}

const counted = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

/** What the save dialog says it keeps of the look, such as "9:16 · highlight captions · 2 text looks · fade at cuts · 1 sticker". */
export function saved_look_line(look: TemplateLook): string {
  const style = look.captionStyle;
  return [
    look.outputAspect ?? "the recording's shape",
    style?.burnIn === true ? `${style.animated === true ? style.preset.replace(/_/g, ' ') : 'plain'} captions` : 'no burned-in captions',
    counted(look.textLooks.length, 'text look'),
    ...(look.transition !== undefined ? [`${look.transition.type} at cuts`] : []),
    counted(look.stickers.length, 'sticker'),
  ].join(' · ');
}

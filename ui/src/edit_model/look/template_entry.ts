// A saved look template as the account lists it: who made it, its summary line and its look.
import { is_record } from '../state/edit_values';
import { look_summary, read_look, type TemplateLook } from './look_template';

export interface TemplateEntry {
  readonly templateId: unknown;
  readonly name: unknown;
  readonly summary: string;
  /** Whether the signed-in person saved it (and so may delete it). */
  readonly mine: boolean;
  readonly ownerName: string | null;
  readonly createdAt: number | null;
  readonly look: TemplateLook;
}

/** A listed or fetched template; null when its look cannot be read. The summary is made when none came. */
export function read_template_entry(entry: unknown): TemplateEntry | null {
  if (!is_record(entry)) return null;
  const look = read_look(entry.look);
  if (look === null) return null;
  return {
    templateId: entry.templateId,
    name: entry.name,
    summary: typeof entry.summary === 'string' && entry.summary !== '' ? entry.summary : look_summary(look),
    mine: entry.mine === true,
    ownerName: typeof entry.ownerName === 'string' ? entry.ownerName : null,
    createdAt: typeof entry.createdAt === 'number' ? entry.createdAt : null,
    look,
  };
}

import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { read_languages } from '../../common/docs/help_centre';
import { backend_error_text } from '../../common/error_text';
import { CATEGORY_ICONS, category_tree, kb_limits } from '../../common/docs/knowledge_base';
import { fields, non_empty_text } from '../../common/record_values';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input, Textarea } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { Select } from '../../common/ui/select';
import { toast } from '../../common/ui/toast';
import { language_display_name } from '../../common/docs/language_codes';
import { translations_to_send, type CategoryTranslation, type KbCategory } from './docs_model';

const SAVE_FAILED = "That didn't work. Try again.";
const NONE = 'none';
const TOP = 'top';

export interface CategoryDialogProps {
  readonly category: KbCategory | null;
  readonly parentId: string | null;
  readonly categories: readonly KbCategory[];
  readonly onSaved: (categoryId: string | null) => void;
  readonly onClose: () => void;
}

/** "New category" and "Edit category". */
export function CategoryDialog({ category, parentId, categories, onSaved, onClose }: CategoryDialogProps) {
  const client = useBackendClient();
  // While the help centre's languages are on, a name and description per other language; without
  // an answer the dialog works in the default language alone.
  const languagesQuery = useOptionalQuery(client, 'kbTranslate:languages');
  const languages = languagesQuery.status === 'answered' ? read_languages(languagesQuery.answer) : null;
  const otherLanguages = languages?.enabled === true ? languages.others : [];
  const [name, setName] = useState(category?.name ?? '');
  const [description, setDescription] = useState(category?.description ?? '');
  const [icon, setIcon] = useState(category?.icon === '' || category?.icon === undefined ? NONE : category.icon);
  const [parent, setParent] = useState(category?.parentId ?? parentId ?? TOP);
  const [visibility, setVisibility] = useState<'public' | 'internal'>(category?.visibility ?? 'public');
  const [translations, setTranslations] = useState<Readonly<Record<string, CategoryTranslation>>>(category?.translations ?? {});
  const [problem, setProblem] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const hasChildren = category !== null && categories.some((c) => c.parentId === category._id);
  const parents = category_tree(categories).filter((node) => node.category._id !== category?._id);
  const icons = [{ value: NONE, label: 'None' }, ...CATEGORY_ICONS.map((n) => ({ value: `lucide:${n}`, label: n })), ...(icon !== NONE && !icon.startsWith('lucide:') ? [{ value: icon, label: icon }] : [])];
  const save = async () => {
    setBusy(true);
    setProblem(null);
    const base = { name: name.trim(), description: description.trim() === '' ? null : description.trim(), icon: icon === NONE ? '' : icon };
    const parentValue = parent === TOP ? null : parent;
    const translated = translations_to_send(translations, otherLanguages);
    // With languages on, an edit sends every translation, so one whose name was cleared goes away.
    const withTranslations = otherLanguages.length > 0 ? { translations: translated } : {};
    try {
      if (category === null) {
        const answer = await client.mutation('kb:createCategory', { ...base, description: base.description ?? undefined, parentId: parentValue });
        const id = non_empty_text(fields(answer)?.categoryId) ?? non_empty_text(answer);
        if (id !== null && (visibility === 'internal' || Object.keys(translated).length > 0)) await client.mutation('kb:updateCategory', { categoryId: id, ...base, visibility, ...withTranslations });
        toast.success('Category created');
        onSaved(id);
      } else {
        await client.mutation('kb:updateCategory', { categoryId: category._id, ...base, visibility, ...withTranslations });
        if ((category.parentId ?? null) !== parentValue) await client.mutation('kb:moveCategory', { categoryId: category._id, parentId: parentValue, beforeId: null });
        toast.success('Category saved');
        onSaved(null);
      }
    } catch (error) {
      setProblem(backend_error_text(error, SAVE_FAILED));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onClose()}>
      <DialogContent closeLabel="Close" className="w-120">
        <DialogHeader>
          <DialogTitle>{category === null ? 'New category' : 'Edit category'}</DialogTitle>
          <DialogDescription>Categories group articles on your knowledge base. Drag them to change the order.</DialogDescription>
        </DialogHeader>
        <form
          className="flex flex-col gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            if (name.trim() !== '') void save();
          }}
        >
          <Field label="Name" error={problem ?? undefined}>
            <Input autoFocus maxLength={kb_limits.name} value={name} onChange={(event) => setName(event.target.value)} />
          </Field>
          <Field label="Description (optional)">
            <Textarea rows={2} maxLength={kb_limits.description} value={description} onChange={(event) => setDescription(event.target.value)} />
          </Field>
          <div className="grid grid-cols-2 gap-3">
            <Field label="Icon">
              <Select value={icon} onValueChange={setIcon} options={icons} />
            </Field>
            <Field label="Parent" hint={hasChildren ? 'A category with sub-categories stays at the top level.' : undefined}>
              <Select
                value={parent}
                disabled={hasChildren}
                onValueChange={setParent}
                options={[{ value: TOP, label: 'Top level' }, ...parents.map((node) => ({ value: node.category._id, label: node.category.name }))]}
              />
            </Field>
          </div>
          {category?.slug ? <p className="text-xs text-fg-subtle">Address: /c/{category.slug}</p> : null}
          <Field label="Visibility" hint={visibility === 'public' ? 'Anyone with the link, and search engines.' : 'Signed-in members of this workspace only.'}>
            <Segmented label="Visibility" className="w-56" value={visibility} onChange={setVisibility} options={[{ value: 'public', label: 'Public' }, { value: 'internal', label: 'Internal' }]} />
          </Field>
          {otherLanguages.map((code) => {
            const language = language_display_name(code);
            const edit = (change: Partial<CategoryTranslation>) =>
              setTranslations((all) => ({ ...all, [code]: { name: all[code]?.name ?? '', description: all[code]?.description ?? '', ...change } }));
            return (
              <fieldset key={code} className="flex flex-col gap-2 rounded-lg border border-line p-3" data-translation={code}>
                <legend className="px-1 text-xs font-medium text-fg-muted">{language}</legend>
                <Input aria-label={`Name in ${language}`} placeholder="Name" maxLength={kb_limits.name} value={translations[code]?.name ?? ''} onChange={(event) => edit({ name: event.target.value })} />
                <Textarea
                  aria-label={`Description in ${language}`}
                  placeholder="Description (optional)"
                  rows={2}
                  maxLength={kb_limits.description}
                  value={translations[code]?.description ?? ''}
                  onChange={(event) => edit({ description: event.target.value })}
                />
              </fieldset>
            );
          })}
          <DialogFooter>
            <Button variant="outline" onClick={onClose} disabled={busy}>
              Cancel
            </Button>
            <Button type="submit" variant="primary" disabled={busy || name.trim() === ''}>
              {category === null ? 'Create category' : 'Save'}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}

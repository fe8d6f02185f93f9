import { ExternalLink, ImageUp, Rss, Search, X } from 'lucide-react';
import { useRef, useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { R2, upload_to_storage_area } from '../../common/cloud/upload_to_storage_area';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import {
  brand_color,
  feed_path,
  help_centre_limits,
  help_centre_path,
  help_centre_view,
  site_save_args,
  text_on_brand,
  type HelpCentreView,
  type SiteFields,
} from '../../common/docs/help_centre';
import { site_slug } from '../../common/docs/knowledge_base';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { Switch } from '../../common/ui/switch';
import { useNavigate } from '../../desktop/router/router_context';
import { publication_state, read_articles } from './docs_model';
import { HeaderLinksDrawer } from './header_links_drawer';
import { LanguagesCard } from './languages_card';

const LOGO_TYPES = 'image/png,image/jpeg,image/webp,image/svg+xml';
const SLUG_PROBLEM = 'Use 3 to 48 letters, digits or hyphens.';

function status_line(fields: SiteFields): string {
  if (!fields.live) return 'Not live: only members can see it';
  return fields.visibility === 'public' ? 'Live: anyone with the link can see it' : 'Live: signed-in members can see it';
}

function Preview({ view, fields, titles }: { readonly view: HelpCentreView; readonly fields: SiteFields; readonly titles: readonly string[] }) {
  const color = brand_color(fields.brandColor);
  return (
    <div className="overflow-hidden rounded-xl border border-line shadow-xs" data-help-centre-preview>
      {/* The brand colour is painted only in its checked #rrggbb form. */}
      <div className="flex items-center gap-3 px-4 py-3" style={{ backgroundColor: color, color: text_on_brand(color) }}>
        {view.logoUrl !== null && <img src={view.logoUrl} alt="" className="h-6 w-auto" />}
        <span className="text-sm font-semibold">{fields.name || view.name}</span>
        <span className="ml-auto flex gap-3 text-xs opacity-90">
          {view.headerLinks.map((link) => (
            <span key={`${link.label}-${link.url}`}>{link.label}</span>
          ))}
        </span>
      </div>
      <div className="flex flex-col items-center gap-3 bg-surface px-6 py-6 text-center">
        <p className="text-lg font-semibold text-fg">How can we help?</p>
        {fields.tagline.trim() !== '' && <p className="text-sm text-fg-subtle">{fields.tagline.trim()}</p>}
        <div className="flex w-full max-w-sm items-center gap-2 rounded-md border border-line-strong px-3 py-1.5 text-sm text-fg-faint">
          <Search className="size-4" />
          Search articles
        </div>
        {titles.length === 0 ? (
          <p className="text-xs text-fg-subtle">No published articles yet. Publish an article and it shows up here.</p>
        ) : (
          <ul className="w-full max-w-sm text-left text-sm text-fg">
            {titles.slice(0, 4).map((title) => (
              <li key={title} className="border-b border-line py-1.5">
                {title}
              </li>
            ))}
            {titles.length > 4 && <li className="py-1.5 text-xs text-fg-subtle">and {titles.length - 4} more</li>}
          </ul>
        )}
      </div>
    </div>
  );
}

function SiteForm({ view }: { readonly view: HelpCentreView }) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const [fields, setFields] = useState<SiteFields>(() => site_save_args(view, {}));
  const [links, setLinks] = useState(false);
  const logo = useRef<HTMLInputElement>(null);
  const articles = read_articles(useBackendQuery('docArticles:list'));
  const published = articles.filter((a) => publication_state(a) !== 'draft').map((a) => a.title);
  const set = <K extends keyof SiteFields>(key: K, value: SiteFields[K]) => setFields((f) => ({ ...f, [key]: value }));
  const slugOk = site_slug(fields.slug) === fields.slug;
  const initial = site_save_args(view, {});
  const changed = (Object.keys(fields) as (keyof SiteFields)[]).some((key) => fields[key] !== initial[key]);
  const origin = (host.publicOrigin ?? window.location.origin).replace(/\/+$/, '');
  const save = () =>
    runner.run(
      () => client.mutation('kb:saveSite', { ...fields, name: fields.name.trim(), tagline: fields.tagline.trim(), brandColor: brand_color(fields.brandColor) }),
      fields.live ? 'Help centre saved and live' : 'Help centre saved',
      () => 'The settings could not be saved.',
    );
  const upload = async (file: File) => {
    await runner.run(
      async () => {
        if (!view.configured) await client.mutation('kb:saveSite', { ...fields, brandColor: brand_color(fields.brandColor) });
        const storageId = await upload_to_storage_area(client, R2, file);
        await client.action('kb:setLogo', { storageId });
      },
      'Logo updated',
      () => 'The logo could not be uploaded.',
    );
  };
  const open = (path: string) => void host.openUrl(`${origin}${path}`).catch(() => undefined);
  return (
    <div className="flex flex-col gap-5">
      <section className="flex flex-col gap-4 rounded-xl border border-line bg-surface p-5 shadow-xs">
        <div className="flex items-center justify-between">
          <p className="text-sm text-fg" data-site-status>
            {status_line(fields)}
          </p>
          <div className="flex gap-2">
            <Button size="sm" disabled={!view.configured} title={view.configured ? undefined : 'Save the settings first'} onClick={() => open(help_centre_path(view.slug, { kind: 'home' }))}>
              <ExternalLink />
              Preview site
            </Button>
            <Button size="sm" disabled={!view.configured} onClick={() => open(feed_path(view.slug))}>
              <Rss />
              Release notes feed
            </Button>
          </div>
        </div>
        <div className="grid grid-cols-2 gap-4">
          <Field label="Name">
            <Input maxLength={help_centre_limits.name} value={fields.name} onChange={(event) => set('name', event.target.value)} />
          </Field>
          <Field label="Web address" error={slugOk ? undefined : SLUG_PROBLEM} hint="Custom domains like help.example.com are coming later.">
            <div className="flex items-center gap-1 text-sm">
              <span className="shrink-0 text-fg-subtle">{new URL(origin).host}/kb/</span>
              <Input maxLength={help_centre_limits.slug} value={fields.slug} onChange={(event) => set('slug', event.target.value.toLowerCase())} />
            </div>
          </Field>
          <Field label="Tagline (optional)">
            <Input maxLength={help_centre_limits.tagline} value={fields.tagline} onChange={(event) => set('tagline', event.target.value)} />
          </Field>
          <Field label="Brand colour">
            <div className="flex items-center gap-2">
              <input type="color" aria-label="Pick the brand colour" value={brand_color(fields.brandColor)} onChange={(event) => set('brandColor', event.target.value)} className="h-9 w-11 cursor-pointer rounded-md border border-line-strong bg-surface" />
              <Input value={fields.brandColor} onChange={(event) => set('brandColor', event.target.value)} />
            </div>
          </Field>
        </div>
        <div className="flex items-center gap-3">
          <span className="text-sm font-medium text-fg">Logo</span>
          <input ref={logo} type="file" accept={LOGO_TYPES} className="hidden" onChange={(event) => event.target.files?.[0] && void upload(event.target.files[0])} />
          <Button size="sm" disabled={!view.canManage || runner.busy} onClick={() => logo.current?.click()}>
            <ImageUp />
            {view.logoUrl === null ? 'Upload logo' : 'Replace logo'}
          </Button>
          {view.logoUrl !== null && (
            <Button size="sm" variant="ghost" disabled={!view.canManage || runner.busy} onClick={() => void runner.run(() => client.mutation('kb:removeLogo', {}), undefined, () => 'The logo could not be removed.')}>
              <X />
              Remove logo
            </Button>
          )}
          <span className="text-xs text-fg-subtle">PNG, JPEG, WebP or SVG</span>
        </div>
        <div className="flex items-center gap-3">
          <span className="text-sm font-medium text-fg">Header links</span>
          {view.headerLinks.length === 0 ? (
            <span className="text-xs text-fg-subtle">No links yet, for example a support form or your website.</span>
          ) : (
            view.headerLinks.map((link) => (
              <span key={`${link.label}-${link.url}`} className="rounded-full bg-surface-sunken px-2.5 py-0.5 text-xs text-fg" title={link.url}>
                {link.label}
              </span>
            ))
          )}
          <Button size="sm" variant="ghost" disabled={!view.canManage} onClick={() => setLinks(true)}>
            Edit links
          </Button>
        </div>
        <Field label="Visibility" hint="Public sites can still keep single categories or articles internal.">
          <Segmented
            label="Visibility"
            className="w-72"
            value={fields.visibility}
            onChange={(visibility) => set('visibility', visibility)}
            options={[
              { value: 'public', label: 'Public', title: 'Anyone with the link, and search engines' },
              { value: 'internal', label: 'Internal', title: 'Signed-in members of this workspace' },
            ]}
          />
        </Field>
        <Switch label="Live" description="People can open the help centre at its address." checked={fields.live} onChange={(live) => set('live', live)} />
        <div className="flex items-center justify-end gap-3">
          {!view.canManage && <p className="text-xs text-fg-subtle">Only an organization admin can change these settings.</p>}
          <Button variant="primary" disabled={!changed || fields.name.trim() === '' || !slugOk || !view.canManage || runner.busy} onClick={() => void save()}>
            Save changes
          </Button>
        </div>
      </section>
      <Preview view={view} fields={fields} titles={published} />
      <LanguagesCard configured={view.configured} languages={view.languages} />
      {links && <HeaderLinksDrawer links={view.headerLinks} onClose={() => setLinks(false)} />}
    </div>
  );
}

/** The help centre's settings page: address, look, header links, visibility and languages. */
export function HelpCentrePage() {
  const navigate = useNavigate();
  const site = useBackendQuery('kb:siteSettings');
  const languages = useBackendQuery('kbTranslate:languages');
  if (site === undefined) return <p className="py-10 text-center text-sm text-fg-subtle">Loading…</p>;
  const view = help_centre_view(site, languages);
  return (
    <div className="flex flex-col gap-4">
      <nav aria-label="Breadcrumb" className="flex items-center gap-1.5 text-sm">
        <button type="button" className="text-fg-subtle hover:text-fg" onClick={() => navigate({ name: 'docs' })}>
          Docs
        </button>
        <span className="text-fg-faint">/</span>
        <span className="font-medium text-fg">Help centre</span>
      </nav>
      <p className="text-sm text-fg-subtle">Your published articles, categories and release notes on a public or internal site.</p>
      <SiteForm key={JSON.stringify(view)} view={view} />
    </div>
  );
}

import { Check, Copy, ExternalLink } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { private_link_address } from '../../common/cloud/host_adapter';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { fields, non_empty_text } from '../../common/record_values';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { cn } from '../../common/ui/cn';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input } from '../../common/ui/field';
import { Tabs } from '../../common/ui/tabs';
import { site_status_line, type CaptureSite, type SitesReply } from './capture_sites_model';
import { useNow } from './sites_panel';
import { check_site_address, subdomain_hint } from './site_address';
import { SITE_NAME_LIMIT } from './site_editor_dialog';
import {
  BUTTON_LINK,
  BUTTON_REACT,
  check_developer_email,
  check_state,
  csp_lines,
  developer_instructions,
  EMAIL_REFUSED,
  first_exact_origin,
  PLATFORMS,
  SETUP_STEPS,
  snippet_tag,
  test_link_args,
  type SetupStep,
} from './setup_model';
import { useCopy } from './use_copy';

export type { SetupStep };

const COPY_FAILED = "Couldn't copy. Select the text and copy it yourself.";

function CodeBlock({ label, code }: { readonly label: string; readonly code: string }) {
  const copy = useCopy(COPY_FAILED);
  return (
    <div className="flex flex-col gap-1.5">
      <div className="flex items-center justify-between">
        <span className="text-xs font-medium text-fg-muted">{label}</span>
        <Button size="xs" variant="ghost" onClick={() => void copy(code, `${label} copied`)}>
          <Copy />
          Copy {label.toLowerCase()}
        </Button>
      </div>
      <pre className="max-h-48 overflow-auto rounded-md border border-line bg-surface-sunken px-3 py-2 font-mono text-xs whitespace-pre-wrap break-all text-fg">{code}</pre>
    </div>
  );
}

function SiteStep({ onAdded }: { readonly onAdded: (siteId: string) => void }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [address, setAddress] = useState('');
  const [name, setName] = useState<string | null>(null);
  const [skipped, setSkipped] = useState<ReadonlySet<string>>(new Set());
  const [touched, setTouched] = useState(false);
  const check = check_site_address(address);
  const site = check.ok ? check.site : null;
  const hint = site === null ? null : subdomain_hint(site);
  const add = async () => {
    if (site === null) return setTouched(true);
    const allowedOrigins = [site.origin, ...site.alternates.filter((a) => !skipped.has(a))];
    const answer = await runner.run(() => client.mutation('captureSites:create', { name: (name ?? site.name).trim() || site.name, allowedOrigins }), 'Site added', () => "The site couldn't be added.");
    const id = non_empty_text(fields(answer)?.id);
    if (id !== null) onAdded(id);
  };
  return (
    <form
      className="flex flex-col gap-4"
      onSubmit={(event) => {
        event.preventDefault();
        void add();
      }}
    >
      <Field label="An address of your site" error={touched && !check.ok ? check.message : undefined}>
        <Input autoFocus placeholder="https://app.example.com/login" value={address} onChange={(event) => setAddress(event.target.value)} onBlur={() => setTouched(address !== '')} />
      </Field>
      {site !== null && (
        <>
          <p className="text-sm text-fg" data-site-origin>
            Reports will come from <span className="font-medium">{site.origin}</span>
          </p>
          {site.alternates.map((alternate) => (
            <Checkbox
              key={alternate}
              label={`Also add ${alternate} (a different origin that often serves the same site)`}
              checked={!skipped.has(alternate)}
              onCheckedChange={(on) => setSkipped((set) => (on ? new Set([...set].filter((a) => a !== alternate)) : new Set(set).add(alternate)))}
            />
          ))}
          {hint !== null && (
            <p className="text-xs text-fg-subtle">
              To cover every subdomain, add {hint.wildcard}. It doesn't include {hint.domain} itself, so add that too if it serves your app. You can edit the list later.
            </p>
          )}
          <Field label="Name">
            <Input value={name ?? site.name} maxLength={SITE_NAME_LIMIT} onChange={(event) => setName(event.target.value)} />
          </Field>
        </>
      )}
      <div className="flex justify-end">
        <Button type="submit" variant="primary" disabled={runner.busy}>
          Add site
        </Button>
      </div>
    </form>
  );
}

function InstallStep({ site, publicOrigin }: { readonly site: CaptureSite; readonly publicOrigin: string }) {
  const [platformId, setPlatformId] = useState(PLATFORMS[0]!.id);
  const platform = PLATFORMS.find((p) => p.id === platformId) ?? PLATFORMS[0]!;
  const tag = snippet_tag(publicOrigin, site.publicKey);
  const { csp, coop } = csp_lines(publicOrigin);
  return (
    <div className="flex flex-col gap-4">
      <Tabs label="Platform" className="flex-wrap gap-x-4 gap-y-0 border-b border-line" value={platformId} onChange={setPlatformId} tabs={PLATFORMS.map((p) => ({ id: p.id, label: p.label }))} />
      <ol className="list-decimal pl-5 text-sm text-fg">
        {platform.steps.map((step) => (
          <li key={step}>{step}</li>
        ))}
      </ol>
      <CodeBlock label="Snippet" code={platform.code(tag, publicOrigin, site.publicKey)} />
      {platform.note !== undefined && <p className="text-xs text-fg-subtle">{platform.note}</p>}
      <CodeBlock label="Button code" code={platform.button === 'react' ? BUTTON_REACT : BUTTON_LINK} />
      <p className="text-xs text-fg-subtle">
        The snippet adds no button of its own. Put this wherever people should start a report (a help menu, a footer), or add <code className="font-mono">data-button="floating"</code> to
        the tag for a floating button.
      </p>
      <details className="rounded-md border border-line px-3 py-2 text-xs text-fg-muted">
        <summary className="cursor-pointer font-medium text-fg">Content-Security-Policy and COOP</summary>
        <p className="mt-2">
          If your site sends a Content-Security-Policy header, add {publicOrigin} to script-src and connect-src. If it sends Cross-Origin-Opener-Policy: same-origin, change it to
          same-origin-allow-popups so the Report a bug window can talk to the page.
        </p>
        <pre className="mt-2 font-mono whitespace-pre-wrap break-all">{`${csp}\n${coop}`}</pre>
      </details>
      <p className="text-xs text-fg-subtle">Nothing leaves the page until someone records a report. Passwords, cookies, tokens and typed text are never sent.</p>
    </div>
  );
}

function EmailStep({ site, sites, publicOrigin }: { readonly site: CaptureSite; readonly sites: SitesReply; readonly publicOrigin: string }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const copy = useCopy(COPY_FAILED);
  const [to, setTo] = useState('');
  const [problem, setProblem] = useState<string | null>(null);
  const instructions = developer_instructions(site, publicOrigin, sites.appName);
  const send = async () => {
    const address = check_developer_email(to);
    if (address === null) return setProblem(EMAIL_REFUSED);
    await runner.run(
      () => client.mutation('captureSites:emailDeveloper', { siteId: site.id, to: address }),
      (answer) => `Instructions sent to ${non_empty_text(fields(answer)?.to) ?? address}`,
      () => "The email couldn't be sent. Use Copy instructions instead.",
    );
  };
  return (
    <div className="flex flex-col gap-4">
      <p className="text-sm text-fg">
        Someone else looks after the site? Send them the snippet and these steps. The key in it is publishable: it only works on {site.allowedOrigins.join(', ')}.
      </p>
      {sites.emailAvailable ? (
        <div className="flex items-end gap-2">
          <Field label="Your developer's email" error={problem ?? undefined} className="flex-1">
            <Input type="email" value={to} onChange={(event) => (setTo(event.target.value), setProblem(null))} />
          </Field>
          <Button variant="primary" disabled={runner.busy} onClick={() => void send()}>
            Email instructions
          </Button>
        </div>
      ) : (
        <p className="rounded-md bg-surface-sunken px-3 py-2 text-xs text-fg-muted">Email isn't set up on this Vantorix site. Copy the instructions and send them yourself.</p>
      )}
      <div>
        <Button variant="outline" onClick={() => void copy(instructions, 'Instructions copied')}>
          <Copy />
          Copy instructions
        </Button>
      </div>
    </div>
  );
}

function CheckStep({ site }: { readonly site: CaptureSite }) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const now = useNow(1000);
  const [startedAt, setStartedAt] = useState<number | null>(null);
  const state = check_state(site, startedAt, now);
  const origin = first_exact_origin(site);
  const start = () => {
    setStartedAt(Date.now());
    if (origin !== null) void host.openUrl(`${origin.replace(/\/+$/, '')}/#vantorix-check`).catch(() => undefined);
  };
  return (
    <div className="flex flex-col gap-4">
      <p className="text-sm text-fg-muted" data-site-status>
        {site_status_line(site, now)}
      </p>
      {state.kind === 'connected' && (
        <p className="flex items-center gap-2 rounded-md bg-success-soft px-3 py-2 text-sm text-success-soft-fg" data-check="connected">
          <Check className="size-4" />
          It works: the snippet loaded on {state.origin}.
        </p>
      )}
      {state.kind === 'wrong-origin' && (
        <div className="flex flex-col gap-2 rounded-md bg-warning-soft px-3 py-2 text-sm text-warning-soft-fg" data-check="wrong-origin">
          <p className="font-medium">Wrong origin</p>
          <p>The snippet loaded on {state.origin}, which isn't on this site's list. Watch www vs no www, http vs https, and ports.</p>
          {site.canManage && (
            <div>
              <Button
                size="sm"
                disabled={runner.busy}
                onClick={() =>
                  void runner.run(
                    () => client.mutation('captureSites:update', { siteId: site.id, name: site.name, allowedOrigins: [...site.allowedOrigins, state.origin], linkId: site.linkId, capture: site.capture, enabled: site.enabled }),
                    `${state.origin} added. Load a page there again.`,
                    () => "The origin couldn't be added.",
                  )
                }
              >
                Add {state.origin}
              </Button>
            </div>
          )}
        </div>
      )}
      {state.kind === 'not-seen' && (
        <div className="flex flex-col gap-1 rounded-md border border-line px-3 py-2 text-sm text-fg" data-check="not-seen">
          <p className="font-medium">Not seen in the last minute</p>
          <ul className="list-disc pl-5 text-xs text-fg-muted">
            <li>The snippet isn't on the page yet: publish or deploy, and clear any page cache.</li>
            <li>A Content-Security-Policy blocks it: add {host.publicOrigin ?? window.location.origin} to script-src and connect-src.</li>
            <li>The key is wrong: the console says "Vantorix capture: add data-key", or the key was replaced with New key.</li>
          </ul>
        </div>
      )}
      <div>
        {state.kind === 'waiting' ? (
          <Button disabled>Waiting for your site… {state.seconds}s</Button>
        ) : (
          <Button variant="primary" disabled={origin === null} onClick={start}>
            <ExternalLink />
            {state.kind === 'not-seen' ? 'Try again' : 'Check now'}
          </Button>
        )}
      </div>
    </div>
  );
}

function TestStep({ site }: { readonly site: CaptureSite }) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const copy = useCopy(COPY_FAILED);
  const [address, setAddress] = useState<string | null>(null);
  const origin = first_exact_origin(site);
  const create = async () => {
    const answer = await runner.run(() => client.mutation('recordingLinks:create', test_link_args(site, Date.now())), undefined, () => "The test link couldn't be made.");
    const token = non_empty_text(fields(answer)?.token);
    if (token === null) return;
    const link = private_link_address(host, `/r/${encodeURIComponent(token)}`);
    setAddress(link);
    await copy(link, 'Test link copied');
  };
  return (
    <div className="flex flex-col gap-4">
      <p className="text-sm text-fg">Try a report from your site, or send yourself a test link that opens it.</p>
      <div className="flex gap-2">
        <Button disabled={origin === null} onClick={() => origin !== null && void host.openUrl(origin).catch(() => undefined)}>
          <ExternalLink />
          From your site
        </Button>
        <Button variant="primary" disabled={runner.busy} onClick={() => void create()}>
          <Copy />
          Create and copy a test link
        </Button>
      </div>
      {address !== null && <Input readOnly aria-label="Test link" value={address} onFocus={(event) => event.currentTarget.select()} />}
    </div>
  );
}

export interface SetupDialogProps {
  readonly site: CaptureSite | null;
  readonly sites: SitesReply;
  readonly step: SetupStep;
  readonly onClose: () => void;
}

/** The five-step setup of a capture site: add it, install the snippet, tell a developer, check it, test it. */
export function SetupDialog({ site: initial, sites, step: firstStep, onClose }: SetupDialogProps) {
  const { host } = useCloud();
  const [step, setStep] = useState<SetupStep>(initial === null ? 'site' : firstStep === 'site' ? 'install' : firstStep);
  const [siteId, setSiteId] = useState<string | null>(initial?.id ?? null);
  // The live record: the list query answers again as the snippet reports from the site.
  const site = sites.sites.find((s) => s.id === siteId) ?? initial;
  const arriving = siteId !== null && site === null;
  const publicOrigin = host.publicOrigin ?? window.location.origin;
  const index = SETUP_STEPS.findIndex((s) => s.id === step);
  const next = SETUP_STEPS[index + 1];
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent closeLabel="Close" className="max-h-[calc(100vh-48px)] w-160 overflow-y-auto" data-setup-step={step}>
        <DialogHeader>
          <DialogTitle>{site === null ? 'Add your site' : `Set up ${site.name}`}</DialogTitle>
          <DialogDescription>Bug reports from your site, with its console, network and click logs attached.</DialogDescription>
        </DialogHeader>
        <ol className="flex items-center gap-2" aria-label="Steps">
          {SETUP_STEPS.map((s, i) => {
            const reachable = s.id === 'site' ? site === null : site !== null;
            return (
              <li key={s.id} className="flex items-center gap-2">
                <button
                  type="button"
                  disabled={!reachable}
                  aria-current={s.id === step ? 'step' : undefined}
                  onClick={() => setStep(s.id)}
                  className={cn('flex items-center gap-1.5 rounded-full px-2 py-1 text-xs font-medium disabled:opacity-40', s.id === step ? 'bg-primary-soft text-primary-soft-fg' : 'text-fg-subtle hover:text-fg')}
                >
                  <span className={cn('flex size-5 items-center justify-center rounded-full text-2xs', s.id === step ? 'bg-primary text-primary-fg' : 'bg-surface-sunken')}>{i + 1}</span>
                  {s.label}
                </button>
                {i < SETUP_STEPS.length - 1 && <span className="h-px w-3 bg-line-strong" />}
              </li>
            );
          })}
        </ol>
        {arriving ? (
          <p className="py-8 text-center text-sm text-fg-subtle">Loading…</p>
        ) : step === 'site' || site === null ? (
          <SiteStep
            onAdded={(id) => {
              setSiteId(id);
              setStep('install');
            }}
          />
        ) : step === 'install' ? (
          <InstallStep site={site} publicOrigin={publicOrigin} />
        ) : step === 'email' ? (
          <EmailStep site={site} sites={sites} publicOrigin={publicOrigin} />
        ) : step === 'check' ? (
          <CheckStep site={site} />
        ) : (
          <TestStep site={site} />
        )}
        {site !== null && (
          <DialogFooter>
            <Button variant="outline" disabled={index <= 1} onClick={() => setStep(SETUP_STEPS[index - 1]!.id)}>
              Back
            </Button>
            {next === undefined ? (
              <Button variant="primary" onClick={onClose}>
                Done
              </Button>
            ) : (
              <Button variant="primary" onClick={() => setStep(next.id)}>
                Next: {next.label}
              </Button>
            )}
          </DialogFooter>
        )}
      </DialogContent>
    </Dialog>
  );
}

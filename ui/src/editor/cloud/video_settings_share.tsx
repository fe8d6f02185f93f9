import { Copy, ExternalLink, KeyRound, RefreshCw } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Field, Input, inputClasses } from '../../common/ui/field';
import { Switch } from '../../common/ui/switch';
import type { CloudVideoSettings } from './cloud_video_status';
import type { VideoSettingsModel } from './use_video_settings';
import { password_settable } from './video_settings_model';
import { OrgVisibilityRow } from './org_visibility_row';
import { SettingsGroup } from './settings_group';

export interface VideoSettingsShareProps {
  readonly model: VideoSettingsModel;
  readonly settings: CloudVideoSettings;
}

/** The Share tab of a ready web copy: the link, what viewers may do, the password and the button under the video. */
export function VideoSettingsShare({ model, settings }: VideoSettingsShareProps) {
  const { busy } = model.state;
  return (
    <>
      <OrgVisibilityRow videoId={settings.videoId} />
      <SettingsGroup>
        <Switch
          label="Share link"
          description="Let anyone with the link watch this video."
          checked={settings.public}
          disabled={busy === 'share'}
          onChange={(on) => model.change({ kind: 'visibility', public: on })}
        />
        {settings.public && settings.shareUrl !== null && <LinkRow model={model} url={settings.shareUrl} disabled={busy === 'share'} />}
      </SettingsGroup>
      {settings.public && (
        <>
          <SettingsGroup title="Viewer permissions">
            <Switch label="Allow comments" checked={settings.allowComments} disabled={busy === 'permissions'} onChange={(on) => model.change({ kind: 'permissions', allowComments: on })} />
            <Switch label="Allow reactions" checked={settings.allowReactions} disabled={busy === 'permissions'} onChange={(on) => model.change({ kind: 'permissions', allowReactions: on })} />
            <Switch label="Allow download" checked={settings.allowDownload} disabled={busy === 'permissions'} onChange={(on) => model.change({ kind: 'permissions', allowDownload: on })} />
          </SettingsGroup>
          <PasswordGroup model={model} hasPassword={settings.hasPassword} />
          <CtaGroup model={model} />
        </>
      )}
    </>
  );
}

function LinkRow({ model, url, disabled }: { readonly model: VideoSettingsModel; readonly url: string; readonly disabled: boolean }) {
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center gap-1.5">
        <input
          readOnly
          aria-label="Share URL"
          value={url}
          onFocus={(event) => event.currentTarget.select()}
          className={cn(inputClasses, 'h-8 bg-surface-sunken/40 text-xs text-fg-muted')}
          data-settings-share-url
        />
        <Button variant="outline" size="icon-sm" aria-label="Copy share link" title="Copy share link" onClick={() => model.copyLink(url)}>
          <Copy />
        </Button>
      </div>
      <div className="flex gap-1.5">
        <Button size="xs" onClick={() => model.openAddress(url)}>
          <ExternalLink />
          Open
        </Button>
        <Button size="xs" disabled={disabled} onClick={() => model.change({ kind: 'regenerateLink' })}>
          <RefreshCw />
          New link
        </Button>
      </div>
    </div>
  );
}

function PasswordGroup({ model, hasPassword }: { readonly model: VideoSettingsModel; readonly hasPassword: boolean }) {
  const { busy, password } = model.state;
  const waiting = busy === 'password';
  return (
    <SettingsGroup title="Password protection" description="Require a password before viewers can access the recording.">
      {hasPassword ? (
        <div className="flex items-center justify-between gap-2 rounded-md border border-line bg-surface-sunken/40 px-3 py-2">
          <span className="flex items-center gap-2 text-sm font-medium text-fg [&_svg]:size-4 [&_svg]:text-success">
            <KeyRound />
            Password active
          </span>
          <Button size="xs" disabled={waiting} onClick={() => model.setPassword(null)}>
            Remove
          </Button>
        </div>
      ) : (
        <form
          className="flex items-center gap-1.5"
          onSubmit={(event) => {
            event.preventDefault();
            if (password_settable(password) && !waiting) model.setPassword(password);
          }}
        >
          <Input
            type="password"
            aria-label="Password"
            placeholder="At least 8 characters"
            autoComplete="new-password"
            value={password}
            disabled={waiting}
            onChange={(event) => model.setPasswordText(event.currentTarget.value)}
            className="h-8"
          />
          <Button type="submit" size="sm" disabled={waiting || !password_settable(password)}>
            Set
          </Button>
        </form>
      )}
    </SettingsGroup>
  );
}

function CtaGroup({ model }: { readonly model: VideoSettingsModel }) {
  const { busy, ctaLabel, ctaUrl } = model.state;
  const waiting = busy === 'cta';
  return (
    <SettingsGroup title="Call to action" description="Add an optional button below the shared video.">
      <Field label="Button label">
        <Input placeholder="Button label" value={ctaLabel} disabled={waiting} onChange={(event) => model.setCta(event.currentTarget.value, ctaUrl)} className="h-8" />
      </Field>
      <Field label="Button link">
        <Input type="url" placeholder="https://…" value={ctaUrl} disabled={waiting} onChange={(event) => model.setCta(ctaLabel, event.currentTarget.value)} className="h-8" />
      </Field>
      <Button size="sm" className="self-start" disabled={waiting} onClick={model.saveCta}>
        Save call to action
      </Button>
    </SettingsGroup>
  );
}

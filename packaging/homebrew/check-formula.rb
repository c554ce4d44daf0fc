# Runs a formula's install block as Homebrew would, in the unpacked archive, with stand-ins for
# the few Homebrew methods it calls, so no Homebrew is needed: every path it installs must be in
# the archive, and every file of the archive but INSTALL must be installed. Its homepage must be
# an https address.
# Usage: ruby check-formula.rb <formula.rb> <the archive's top folder>
formula, top = ARGV
abort "usage: ruby check-formula.rb <formula.rb> <folder>" unless formula && top && File.directory?(top)

class Formula
  @formulas = []
  class << self
    attr_reader :formulas

    def inherited(subclass)
      super
      Formula.formulas << subclass
    end

    attr_reader :homepage_given

    # The formula's description of itself, which the install block doesn't read; its homepage
    # is kept, since Homebrew's audit refuses one that isn't http or https.
    %i[desc url version sha256 depends_on license].each { |name| define_method(name) { |*| } }

    def homepage(address) = (@homepage_given = address)

    def test(&) = nil
  end

  # A folder of the keg, as Homebrew's bin, man1 and completion folders: install takes paths
  # relative to the archive's top folder.
  class Folder
    def initialize(name, installed)
      @name = name
      @installed = installed
    end

    def install(*paths)
      paths.flatten.each do |path|
        raise "#{@name}.install: #{path} is not in the archive" unless File.symlink?(path) || File.exist?(path)

        @installed << path
      end
    end
  end

  def installed = (@installed ||= [])

  %i[bin man1 bash_completion zsh_completion fish_completion prefix].each do |name|
    define_method(name) { Folder.new(name, installed) }
  end
end

load formula
abort "#{formula} defines #{Formula.formulas.size} formulas, not one" unless Formula.formulas.size == 1
formula_class = Formula.formulas.first
homepage = formula_class.homepage_given.to_s
abort "#{formula}: its homepage #{homepage.inspect} isn't an https address" unless homepage.start_with?("https://")
keg = formula_class.new
Dir.chdir(top) { keg.install }

# Each file and link of the archive, and each folder installed whole (LICENSES) with what is in it.
within = ->(path) { keg.installed.any? { |installed| path == installed || path.start_with?("#{installed}/") } }
files = Dir.glob("**/*", File::FNM_DOTMATCH, base: top).reject do |path|
  full = File.join(top, path)
  File.basename(path) == "." || (File.directory?(full) && !File.symlink?(full))
end
# INSTALL tells how to install the archive by hand, which the formula does instead.
files -= ["INSTALL"]
left = files.reject(&within)
abort "the formula installs nothing of: #{left.join(', ')}" unless left.empty?
puts "#{formula}: installs all #{files.size} files of #{top} but INSTALL, each found"
